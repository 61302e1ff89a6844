// What the player reads during play and at its end: the score panel (score, next place to reach,
// hearts, coins still wanted for a life, the "Extra Life" banner), the score of a new game, and the
// game-over panel's new-highscore text, all read back from the draw-command list.
// Depends on: tests/common/play_world.h, tests/common/draw_reader.h, gtest.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/globals.h"
#include "tests/common/draw_reader.h"
#include "tests/common/play_world.h"

using namespace play;
using draw_reader::Images;
using draw_reader::TextLines;

namespace {

using Lines = std::vector<std::string>;

// The panel's text colours.
Lines ScoreText(const c_MyApp* app) {
    return TextLines(app, 100, 255, 100);
}
Lines TargetText(const c_MyApp* app) {
    return TextLines(app, 255, 255, 100);
}
Lines WhiteText(const c_MyApp* app) {
    return TextLines(app, 255, 255, 255);
}

// A quiet room on the play screen with the panel shown and the best list of difficulty 1 given.
PlayWorld& PanelWorld(const std::vector<int>& best, int score) {
    PlayWorld& w = PlayWorld::Get();
    w.FlatRoom(4, 1);
    w.app->m_HudHidden = 0;
    w.app->m_Difficulty = 1;
    for (int i = 0; i < 150; ++i) w.app->m_HighScores[i] = 0;
    for (size_t k = 0; k < best.size(); ++k) w.app->m_HighScores[int(k)] = best[k];
    w.app->m_Score = score;
    w.app->m_ScoreShown = score;
    return w;
}

TEST(ScorePanel, ANewGameAfterAScoredOneShowsZeroFromItsFirstFrame) {
    PlayWorld& w = PanelWorld({}, 5000);
    w.NewGame(123456, 2);
    w.Update();
    EXPECT_EQ(ScoreText(w.app), (Lines{"00000000"}));
    w.Update(40);
    EXPECT_EQ(ScoreText(w.app), (Lines{"00000000"}));
}

struct TargetCase {
    std::string name;
    std::vector<int> best;
    int score;
    std::string target;  // spaces are not drawn
};

class PanelTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(PanelTarget, ShowsTheNextScoreAndPlaceToReach) {
    const TargetCase& t = GetParam();
    PlayWorld& w = PanelWorld(t.best, t.score);
    w.Update();
    EXPECT_EQ(TargetText(w.app), (Lines{t.target}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelTarget,
    ::testing::Values(TargetCase{"FirstEmptyPlace", {1000, 500, 100, 50}, 0, "000000504th"},
                      TargetCase{"PassedAnEntry", {1000, 500, 100, 50}, 120, "000005002nd"},
                      TargetCase{"EmptyList", {}, 0, "000000001st"},
                      TargetCase{"BelowAFullListNoPlace",
                                 {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100},
                                 50,
                                 "00000100"}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return info.param.name; });

TEST(ScorePanel, HeartsRightToLeftOneBlinkingWhileDying) {
    PlayWorld& w = PanelWorld({}, 0);
    w.app->m_Players[kLives] = 3;
    w.Update();
    std::vector<draw_reader::Cmd> hearts = Images(w.app, kImgHeart);
    ASSERT_EQ(hearts.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(hearts[i].x, jscrw - 32 - 32 * i);
        EXPECT_EQ(hearts[i].y, 24);
    }

    w.app->m_Players[kHeroState] = kDying;
    w.app->m_Players[kHeroTimer] = 10;  // the next frame is the 11th of the death: blink
    w.Update();
    EXPECT_EQ(Images(w.app, kImgHeart).size(), 2u);

    w.app->m_HudHidden = 1;
    w.Update();
    EXPECT_TRUE(Images(w.app, kImgHeart).empty()) << "F2 hides the panel";
    w.app->m_HudHidden = 0;
}

TEST(ScorePanel, CoinsStillWantedForALife) {
    PlayWorld& w = PanelWorld({}, 0);
    for (int coins : {0, 3, 9}) {
        w.app->m_Players[kCoins] = float(coins);
        w.Update();
        EXPECT_EQ(WhiteText(w.app), (Lines{std::to_string(10 - coins)})) << coins;
        bool icon = false;
        for (const draw_reader::Cmd& c : Images(w.app, kImgTiles, 3)) {
            icon = icon || (c.x == jscrw - 32 && c.y == 64);
        }
        EXPECT_TRUE(icon) << "the coin icon behind the number";
    }
}

TEST(ScorePanel, ExtraLifeBannerShowsWhileItsTimerRuns) {
    PlayWorld& w = PanelWorld({}, 0);
    w.app->m_Players[kCoins] = 0;
    w.app->m_Players[kExtraLifeTimer] = 3;
    for (int frame = 0; frame < 3; ++frame) {
        w.Update();
        EXPECT_EQ(WhiteText(w.app), (Lines{"10", "ExtraLife"})) << frame;
    }
    EXPECT_EQ(w.Hero(kExtraLifeTimer), 0);
    w.Update();
    EXPECT_EQ(WhiteText(w.app), (Lines{"10"}));
}

// The game-over panel names the place the record gives the score, and nothing for no place, on
// every frame it shows: from the first while it grows, through the frame on which the record
// takes the score in, to the last while it withdraws over the menu.
struct GameOverCase {
    std::string name;
    std::vector<int> best;
    int score;
    Lines text;
};

// The panel's two lines, or nothing when it shows no new highscore.
Lines PanelText(const c_MyApp* app) {
    Lines lines = ScoreText(app);
    auto at = std::find(lines.begin(), lines.end(), "NewHighscore");
    if (at == lines.end()) return {};
    return Lines(at, std::min(at + 2, lines.end()));
}

class GameOverText : public ::testing::TestWithParam<GameOverCase> {};

TEST_P(GameOverText, NamesThePlaceTheRecordGivesOnEveryFrame) {
    const GameOverCase& t = GetParam();
    PlayWorld& w = PanelWorld(t.best, 0);
    w.FlatRoom(1, -1);
    w.app->m_Players[kLives] = 1;
    w.Act(kKeyLeft);  // onto the deadly edge: the last life goes
    ASSERT_EQ(w.HeroState(), kDying);
    w.app->m_Score = t.score;
    for (int i = 0; i < 200 && w.app->m_GameOver == 0; ++i) w.Update();
    ASSERT_EQ(w.app->m_GameOver, 1);

    int growing = 0, withdrawing = 0;
    while (w.app->m_GameOverTimer > 0 && growing + withdrawing < 300) {
        bool inPlay = w.app->m_Mode == ids::kModePlay;
        w.Update();
        EXPECT_EQ(PanelText(w.app), t.text)
            << (inPlay ? "growing frame " : "withdrawing frame ") << (inPlay ? growing : withdrawing);
        ++(inPlay ? growing : withdrawing);
    }
    EXPECT_EQ(growing, 89);
    EXPECT_EQ(withdrawing, 38);
    EXPECT_EQ(w.app->m_Mode, ids::kModeMenu);
    EXPECT_EQ(w.app->m_HighScores[30], t.score) << "the record took the score in meanwhile";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameOverText,
    ::testing::Values(
        GameOverCase{"ZeroAgainstEmptyLists", {}, 0, {}},
        GameOverCase{"FirstScoreOnAnEmptyList", {}, 333, {"NewHighscore", "1st!"}},
        GameOverCase{"AboveTheBest", {900, 500}, 901, {"NewHighscore", "1st!"}},
        GameOverCase{"TieWithTheBest", {900, 500}, 900, {"NewHighscore", "2nd"}},
        GameOverCase{"BetweenTwoEntries", {900, 500}, 700, {"NewHighscore", "2nd"}},
        GameOverCase{"BelowAllTen", {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}, 50, {}},
        GameOverCase{"TieWithTheTenth", {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}, 100, {}}),
    [](const ::testing::TestParamInfo<GameOverCase>& info) { return info.param.name; });

}  // namespace
