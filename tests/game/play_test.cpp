// The play rules as short scripted scenarios on hand-made rooms: deaths, spin tokens, coins and
// extra lives, frozen input while reels turn, reel pace and the stop sound, the exit, and the
// last death handing over to game over and the menu. Depends on: tests/common/play_world.h, gtest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless.h"
#include "tests/common/play_world.h"

using namespace play;

namespace {

struct Placed {
    int c, r, code;
};

struct DeathCase {
    std::string name;
    int column, facing;
    std::vector<Placed> cells;
    std::vector<int> keys;  // every action but the last leaves the hero alive
};

class PlayRules : public ::testing::TestWithParam<DeathCase> {};

TEST_P(PlayRules, GoingBackKills) {
    const DeathCase& t = GetParam();
    PlayWorld& w = PlayWorld::Get();
    w.FlatRoom(t.column, t.facing);
    for (const Placed& p : t.cells) w.SetCell(p.c, p.r, p.code);
    for (size_t i = 0; i + 1 < t.keys.size(); ++i) {
        w.Act(t.keys[i]);
        ASSERT_EQ(w.HeroState(), kIdle) << "alive after action " << i;
    }
    w.ClearSounds();
    w.Act(t.keys.back());
    EXPECT_EQ(w.HeroState(), kDying);
    EXPECT_EQ(w.CountSound(kSfxDeath), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Deaths, PlayRules,
    ::testing::Values(
        DeathCase{"WalkBackOntoCellJustLeft", 4, 1, {}, {kKeyRight, kKeyLeft, kKeyLeft}},
        DeathCase{"StepFromColumn1IntoColumn0", 1, -1, {}, {kKeyLeft}},
        DeathCase{
            "ClimbBackUpLadderJustDescended", 4, 1, {{4, 0, kLadder}, {4, 1, kLadder}}, {kKeyDown, kKeyUp}}),
    [](const ::testing::TestParamInfo<DeathCase>& info) { return info.param.name; });

// Two directions held at once: the rules are read left, right, down, up and a later move
// overrides an earlier one, but the hero leaves his cell once and scores it once.
struct HeldCase {
    std::string name;
    std::vector<int> keys;
    int facing;
    int here, below;  // the hero's cell and the one under it, at column 4
    int state, facingAfter, score;
};

class TwoDirections : public ::testing::TestWithParam<HeldCase> {};

TEST_P(TwoDirections, LaterRuleWinsCellScoredOnce) {
    const HeldCase& t = GetParam();
    PlayWorld& w = PlayWorld::Get();
    w.FlatRoom(4, t.facing);
    w.SetCell(4, 0, t.here);
    w.SetCell(4, 1, t.below);
    for (int key : t.keys) w.Hold(key);
    w.Update();
    for (int key : t.keys) w.Release(key);

    EXPECT_EQ(w.HeroState(), t.state);
    EXPECT_EQ(w.Hero(kFacing), t.facingAfter);
    EXPECT_EQ(w.app->m_Score, t.score);
    EXPECT_EQ(w.app->p_isAtC(4, 0) > 0, t.score > 0) << "the cell left behind is marked";
    EXPECT_EQ(w.app->m_KeyDelay, 20);
    w.Settle();
}

INSTANTIATE_TEST_SUITE_P(
    Held, TwoDirections,
    ::testing::Values(
        HeldCase{"LeftDownOnLadder", {kKeyLeft, kKeyDown}, -1, kLadder, kLadder, kClimbDown, -1, 1},
        HeldCase{"LeftDownOnLadderFacingRight", {kKeyLeft, kKeyDown}, 1, kLadder, kLadder, kClimbDown, -1, 1},
        HeldCase{"UpDownOnLadder", {kKeyUp, kKeyDown}, 1, kLadder, kLadder, kClimbUp, 1, 1},
        HeldCase{"RightDownOnLadder", {kKeyRight, kKeyDown}, 1, kLadder, kLadder, kClimbDown, 1, 1},
        HeldCase{"LeftUpOnLadderFacingRight", {kKeyLeft, kKeyUp}, 1, kLadder, kGround, kClimbUp, -1, 1},
        HeldCase{"RightDownAboveLadder", {kKeyRight, kKeyDown}, 1, kGround, kLadder, kClimbDown, 1, 1},
        HeldCase{"LeftDownOffLadder", {kKeyLeft, kKeyDown}, -1, kGround, kGround, kWalking, -1, 1},
        HeldCase{"RightUpOffLadder", {kKeyRight, kKeyUp}, 1, kGround, kGround, kWalking, 1, 1},
        HeldCase{"LeftRightFacingRight", {kKeyLeft, kKeyRight}, 1, kGround, kGround, kTurning, -1, 0}),
    [](const ::testing::TestParamInfo<HeldCase>& info) { return info.param.name; });

TEST(PlayRules, TokenSpinsEveryReelButTheHerosWhichKeepsItsMarks) {
    PlayWorld& w = PlayWorld::Get();
    w.FlatRoom(5, 1);
    w.SetCell(6, 0, kToken);
    w.MarkCell(6, 3);
    w.MarkCell(7, 3);
    w.Hold(kKeyRight);
    w.Update();
    w.Release(kKeyRight);
    while (w.Hero(kHeroCol) != 6) w.Update();
    w.ClearSounds();
    w.Update();  // the hero looks at the token

    EXPECT_EQ(w.HeroState(), kTurning);
    EXPECT_EQ(w.app->m_Score, 1 + 25);
    EXPECT_EQ(w.CountSound(kSfxSpin), 1);
    EXPECT_EQ(w.app->p_isAtB(6, 0), 1);
    for (int c = kFirstReel; c <= kLastReel; ++c) {
        if (c == 6) {
            EXPECT_EQ(w.app->m_ReelSpin[c], 0) << "the hero's reel stays";
            EXPECT_GT(w.app->p_isAtC(6, 3), 0) << "and keeps its marks";
        } else {
            EXPECT_LT(w.app->m_ReelSpin[c], 0) << "reel " << c;
            for (int r = 0; r < kReelRows; ++r) ASSERT_EQ(w.app->p_isAtC(c, r), 0) << c << "," << r;
        }
    }
    // Reels 2..10 turn further each, by 12 for the first and 3 to 5 more for each next one.
    for (int c = 3; c <= kLastReel; ++c) {
        if (c == 6 || c == 7) continue;
        float step = w.app->m_ReelSpin[c - 1] - w.app->m_ReelSpin[c];
        EXPECT_GE(step, 3);
        EXPECT_LE(step, 5);
    }
    EXPECT_EQ(w.app->m_ReelSpin[2], -12);

    w.Settle();
    EXPECT_EQ(w.HeroState(), kIdle) << "a taken token is harmless";
}

struct CoinCase {
    int lives, livesAfter, sound, banner;
};

class TenthCoin : public ::testing::TestWithParam<CoinCase> {};

TEST_P(TenthCoin, GivesALifeUpToFive) {
    const CoinCase& t = GetParam();
    PlayWorld& w = PlayWorld::Get();
    w.FlatRoom(4, 1);
    w.app->m_Players[kLives] = float(t.lives);
    w.app->m_Players[kCoins] = 9;
    w.SetCell(5, 0, kCoin);
    w.Act(kKeyRight);

    EXPECT_EQ(w.Hero(kLives), t.livesAfter);
    EXPECT_EQ(w.Hero(kCoins), 0);
    EXPECT_EQ(w.app->m_Score, 1 + 5 + 100);
    EXPECT_EQ(w.CountSound(t.sound), 1);
    EXPECT_EQ(w.CountSound(kSfxCoin), 1);
    EXPECT_EQ(w.CountSound(kSfxExtraLife) + w.CountSound(kSfxExit), 1);
    EXPECT_EQ(w.Hero(kExtraLifeTimer) > 0, t.banner > 0);
}

INSTANTIATE_TEST_SUITE_P(Lives, TenthCoin,
                         ::testing::Values(CoinCase{3, 4, kSfxExtraLife, 120}, CoinCase{5, 5, kSfxExit, 0}));

TEST(PlayRules, CoinsBelowTheTenthOnlyScore) {
    PlayWorld& w = PlayWorld::Get();
    w.FlatRoom(4, 1);
    w.SetCell(5, 0, kCoin);
    w.Act(kKeyRight);
    EXPECT_EQ(w.Hero(kCoins), 1);
    EXPECT_EQ(w.Hero(kLives), 3);
    EXPECT_EQ(w.app->m_Score, 1 + 5);
    w.Act(kKeyRight);  // walking on from the coin's cell
    EXPECT_EQ(w.Hero(kCoins), 1) << "a taken coin counts once";
}

struct FrozenCase {
    std::string name;
    int code, below;
    int stateAfter;
};

class WhileReelsTurn : public ::testing::TestWithParam<FrozenCase> {};

TEST_P(WhileReelsTurn, HeroCannotActDieOrFall) {
    const FrozenCase& t = GetParam();
    PlayWorld& w = PlayWorld::Get();
    w.FlatRoom(4, 1);
    w.SetCell(4, 0, t.code);
    w.SetCell(4, 1, t.below);
    w.app->m_ReelSpin[10] = -4;  // a far reel still turning
    w.Hold(kKeyRight);
    int frames = 0;
    while (!w.ReelsAtRest()) {
        w.Update();
        ++frames;
        ASSERT_EQ(w.HeroState(), kIdle) << "frame " << frames;
        ASSERT_EQ(w.Hero(kHeroCol), 4);
        ASSERT_EQ(w.app->m_Score, 0);
    }
    w.Update();  // still holding right: the hero looks at his cell first, then may walk
    w.Release(kKeyRight);
    EXPECT_EQ(w.HeroState(), t.stateAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, WhileReelsTurn,
                         ::testing::Values(FrozenCase{"OnSpikes", kSpikes, kGround, kDying},
                                           FrozenCase{"OverAGap", kGround, kEmpty, kClimbDown},
                                           FrozenCase{"OnGround", kGround, kGround, kWalking}),
                         [](const ::testing::TestParamInfo<FrozenCase>& info) { return info.param.name; });

class ReelPace : public ::testing::TestWithParam<int> {};

TEST_P(ReelPace, OneCellTakesFiveFramesAndOneStopSound) {
    const int d = GetParam();
    PlayWorld& w = PlayWorld::Get();
    w.FlatRoom(1, 1);
    for (int c = kFirstReel; c <= kLastReel; ++c) w.app->m_ReelSpin[c] = float(d);
    w.Update(4);
    EXPECT_FALSE(w.ReelsAtRest());
    EXPECT_EQ(w.CountSound(kSfxReelStop), 0);
    w.Update();
    EXPECT_TRUE(w.ReelsAtRest());
    EXPECT_EQ(w.CountSound(kSfxReelStop), 1) << "several reels stopping together sound once";
    for (int c = kFirstReel; c <= kLastReel; ++c) {
        EXPECT_EQ(w.app->m_ReelPos[c], d);
        EXPECT_EQ(w.app->m_ReelFrac[c], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(BothWays, ReelPace, ::testing::Values(1, -1));

TEST(PlayRules, ReelsRunAWholeCellAFrameBeyondFiveEitherWay) {
    PlayWorld& w = PlayWorld::Get();
    w.FlatRoom(1, 1);
    w.app->m_ReelSpin[3] = 9;
    w.app->m_ReelSpin[4] = -9;
    w.Update(3);
    EXPECT_EQ(w.app->m_ReelSpin[3], 6);
    EXPECT_EQ(w.app->m_ReelSpin[4], -6);
}

// How far a reel turns in one frame from rest, at the last distance of each pace and the first of
// the next: 0.2 cells a frame up to 2 cells away, 0.5 up to 5, a whole cell beyond.
struct PaceEdge {
    int distance;
    float travelled;
};

const PaceEdge kPaceEdges[] = {{1, 0.2f}, {2, 0.2f}, {3, 0.5f}, {5, 0.5f}, {6, 1.0f}};

TEST(PlayRules, ReelPaceChangesAtEachBoundaryEitherWay) {
    PlayWorld& w = PlayWorld::Get();
    for (int way : {1, -1}) {
        for (const PaceEdge& e : kPaceEdges) {
            w.FlatRoom(1, 1);
            w.app->m_ReelSpin[5] = float(way * e.distance);
            w.Update();
            // Cells finished shift the row offset; the part of a cell under way is the fraction.
            float travelled = way * (w.app->m_ReelPos[5] - w.app->m_ReelFrac[5]);
            EXPECT_NEAR(travelled, e.travelled, 1e-5f) << "distance " << way * e.distance;
        }
    }
}

TEST(PlayRules, ExitScoresAndRestartsAtColumnOne) {
    PlayWorld& w = PlayWorld::Get();
    w.FlatRoom(11, 1);
    w.Act(kKeyRight);
    EXPECT_EQ(w.HeroState(), kExiting);
    EXPECT_EQ(w.app->m_Score, 1 + 100);
    EXPECT_EQ(w.CountSound(kSfxExit), 1);

    w.Update(90);
    EXPECT_EQ(w.HeroState(), kExiting);
    w.Update();
    EXPECT_EQ(w.HeroState(), kIdle);
    EXPECT_EQ(w.Hero(kHeroCol), 1);
    EXPECT_EQ(w.Hero(kLives), 3);
    EXPECT_FALSE(w.ReelsAtRest()) << "a fresh spin";
    EXPECT_EQ(w.app->m_Score, 101);
}

TEST(PlayRules, LastDeathEndsInGameOverAndTheMenu) {
    PlayWorld& w = PlayWorld::Get();
    w.FlatRoom(1, -1);
    w.app->m_Players[kLives] = 1;
    w.app->m_Difficulty = 2;
    for (int i = 0; i < 150; ++i) w.app->m_HighScores[i] = 0;
    w.Act(kKeyLeft);
    ASSERT_EQ(w.HeroState(), kDying);

    w.Update(90);
    EXPECT_EQ(w.HeroState(), kDying);
    EXPECT_EQ(w.app->m_GameOver, 0);
    w.Update();
    EXPECT_EQ(w.HeroState(), kDead);
    EXPECT_EQ(w.Hero(kLives), 0);
    EXPECT_EQ(w.app->m_GameOver, 1);
    EXPECT_EQ(w.app->m_GameOverTimer, 1);

    w.Update(88);
    EXPECT_EQ(w.app->m_Mode, ids::kModePlay);
    EXPECT_EQ(w.app->m_GameOverTimer, 89);
    w.Update();
    EXPECT_EQ(w.app->m_Mode, ids::kModeBackToMenu);
    EXPECT_EQ(w.app->m_GameOverTimer, 75);
    w.Update();
    EXPECT_EQ(w.app->m_Mode, ids::kModeMenu);
    EXPECT_EQ(w.app->m_HighScores[40], 1) << "the one step taken is in the recent list";
    EXPECT_EQ(w.app->m_HighScores[10], 1);
    w.Update(37);
    EXPECT_EQ(w.app->m_GameOverTimer, 0) << "the panel withdraws over the menu";
}

TEST(PlayRules, AHeldKeyWaitsTwentyFramesAReleaseDoesNot) {
    PlayWorld& w = PlayWorld::Get();
    w.FlatRoom(3, 1);
    w.Hold(kKeyRight);
    w.Update(20);
    EXPECT_EQ(w.Hero(kHeroCol), 4);
    EXPECT_EQ(w.HeroState(), kIdle) << "the key delay still runs";
    w.Update();
    EXPECT_EQ(w.HeroState(), kWalking) << "twenty frames after the first step";

    w.Update(10);
    EXPECT_EQ(w.Hero(kHeroCol), 5);
    w.Release(kKeyRight);
    w.Update();  // nothing held: the delay is cancelled
    w.Hold(kKeyRight);
    w.Update();
    EXPECT_EQ(w.HeroState(), kWalking);
    w.Release(kKeyRight);
}

// A tap shorter than one update (pressed and released between two) moves a standing hero once;
// one made while he walks is ignored, as a held key would be.
TEST(PlayRules, ATapBetweenTwoUpdatesWalksOnceAndIsIgnoredMidWalk) {
    PlayWorld& w = PlayWorld::Get();
    w.FlatRoom(3, 1);
    w.Hold(kKeyRight);
    w.Release(kKeyRight);
    w.Update();
    EXPECT_EQ(w.HeroState(), kWalking);
    w.Update(5);
    w.Hold(kKeyRight);  // mid-walk
    w.Release(kKeyRight);
    w.Update(40);
    EXPECT_EQ(w.HeroState(), kIdle);
    EXPECT_EQ(w.Hero(kHeroCol), 4);
}

struct PauseCase {
    std::string name;
    int key;               // a key to press, or 0
    float clickX, clickY;  // a left click, when key is 0
    int keyDelay;
    bool pauses;
};

class PauseRequest : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PauseRequest, BackKeyOrPauseButton) {
    const PauseCase& t = GetParam();
    PlayWorld& w = PlayWorld::Get();
    w.FlatRoom(1, 1);
    w.app->m_InputLatch = 0;
    w.app->m_Platform = 0;
    w.app->m_ImgSize[3 * kImgIcons] = 32;  // the icon sheet's frame size, as the loader records it
    w.app->m_ImgSize[3 * kImgIcons + 1] = 32;
    w.app->m_ReelSpin[5] = -30;  // reels turning: the key delay is not counted down by the hero
    w.Update();
    w.app->m_KeyDelay = t.keyDelay;
    if (t.key != 0) {
        w.Hold(t.key);
    } else {
        w.host->MouseMove(t.clickX, t.clickY);
        w.host->MouseDown(0, t.clickX, t.clickY);  // the left button
    }
    w.Update();
    if (t.key != 0) {
        w.Release(t.key);
    } else {
        w.host->MouseUp(0, t.clickX, t.clickY);
    }
    EXPECT_EQ(w.app->m_Paused, t.pauses ? 1 : 0);
    EXPECT_EQ(w.CountSound(kSfxConfirm), t.pauses ? 1 : 0);
    if (t.pauses) {
        EXPECT_EQ(w.app->m_PauseSel, 1);
        EXPECT_EQ(w.app->m_PauseFocus, 0);
        EXPECT_EQ(w.app->m_InputLatch, t.key == 0 ? 1 : 0);
    }
    w.app->m_Paused = 0;
}

INSTANTIATE_TEST_SUITE_P(Cases, PauseRequest,
                         ::testing::Values(PauseCase{"Escape", 27, 0, 0, 0, true},
                                           PauseCase{"Backspace", 8, 0, 0, 0, true},
                                           PauseCase{"EscapeDuringKeyDelay", 27, 0, 0, 5, false},
                                           PauseCase{"ClickOnPauseButton", 0, 16, 16, 0, true},
                                           PauseCase{"ClickElsewhere", 0, 100, 100, 0, false}),
                         [](const ::testing::TestParamInfo<PauseCase>& info) { return info.param.name; });

TEST(PlayRules, ScoreRollsTowardsTheScore) {
    PlayWorld& w = PlayWorld::Get();
    w.FlatRoom(1, 1);
    w.app->m_Score = 600;
    w.Update();
    EXPECT_EQ(w.app->m_ScoreShown, 100);  // 0 - (0 - 600) / 6
    for (int i = 0; i < 60; ++i) w.Update();
    EXPECT_EQ(w.app->m_ScoreShown, 600) << "the last few points snap";
}

}  // namespace
