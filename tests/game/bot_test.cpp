// A whole game played by a scripted bot from a fixed clock seed: it walks right, takes what comes
// (ladders when the way is blocked, turning back when nothing else is left) and plays on until
// the game is over. Its own tally of the events it went through must equal the game's score, and
// the record written at the end must hold that score in the recent list with valid checksums.
// Depends on: tests/common/play_world.h, gtest.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/common/files.h"
#include "tests/common/play_world.h"

using namespace play;

namespace {

constexpr int kSeedMs = 20240611;
constexpr int kDifficulty = 2;

// The key the bot presses now, or 0 to wait.
int Choose(c_MyApp* app) {
    int c = int(app->m_Players[kHeroCol]);
    int t = app->p_isAt(c, 0);
    bool ladderDown = !app->p_isSolid(c, 1) && (t == kLadder || app->p_isAt(c, 1) == kLadder);
    bool ladderUp = !app->p_isSolid(c, -1) && t == kLadder;
    if (!app->p_isSolid(c + 1, 0)) return kKeyRight;  // facing left this turns him round first
    if (ladderDown) return kKeyDown;
    if (ladderUp) return kKeyUp;
    return kKeyLeft;  // turn, then walk back (onto a marked cell, usually)
}

struct Tally {
    int points = 0, coins = 0, tokens = 0, exits = 0, deaths = 0, moves = 0;
};

// What one frame did, read from the hero and his cell before and after it.
void Count(PlayWorld& w, Tally* tally) {
    c_MyApp* app = w.app;
    int before = w.HeroState();
    bool looks = before == kIdle && w.ReelsAtRest() && app->m_GameOver == 0;
    int c = int(w.Hero(kHeroCol));
    int code = app->p_isAt(c, 0), taken = app->p_isAtB(c, 0);
    float coins = w.Hero(kCoins);

    w.Update();

    int after = w.HeroState();
    if (before != kDying && after == kDying) tally->deaths++;
    if (!looks) return;
    if (after == kWalking || after == kClimbUp || after == kClimbDown) {
        tally->moves++;
        tally->points += 1;
    }
    if (after == kExiting) {
        tally->exits++;
        tally->points += 100;
    }
    bool tookIt = c >= kFirstReel && c <= kLastReel && taken == 0 && app->p_isAtB(c, 0) == 1;
    if (tookIt && code == kCoin) {
        tally->coins++;
        tally->points += coins == 9 ? 5 + 100 : 5;
    }
    if (tookIt && code == kToken) {
        tally->tokens++;
        tally->points += 25;
    }
}

std::vector<long long> ReadRecordFile() {
    std::vector<long long> values;
    std::string text = testfs::ReadFile(".vesperstate");
    size_t start = 0;
    for (size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1) {
        values.push_back(std::stoll(text.substr(start, bar - start)));
    }
    return values;
}

int Wrap(long long v) {
    return int(static_cast<unsigned int>(static_cast<unsigned long long>(v)));
}

TEST(Bot, WholeGameScoresTheSumOfItsEventsAndIsRecorded) {
    PlayWorld& w = PlayWorld::Get();
    c_MyApp* app = w.app;
    app->m_Difficulty = kDifficulty;
    w.SetClock(kSeedMs);
    app->m_Mode = ids::kModeNewGame;
    w.Update();
    ASSERT_EQ(app->m_Mode, ids::kModePlay);

    Tally tally;
    int held = 0;
    for (int frame = 0; frame < 200000 && app->m_Mode == ids::kModePlay; ++frame) {
        if (held != 0) {
            w.Release(held);  // letting go also cancels the key delay
            held = 0;
        } else if (w.HeroState() == kIdle && w.ReelsAtRest() && app->m_GameOver == 0) {
            held = Choose(app);
            w.Hold(held);
        }
        Count(w, &tally);
    }
    ASSERT_EQ(app->m_Mode, ids::kModeBackToMenu) << "the game ended";
    w.Update();  // back to the menu: the score enters the lists and is saved
    ASSERT_EQ(app->m_Mode, ids::kModeMenu);

    EXPECT_EQ(app->m_Score, tally.points);
    EXPECT_GE(tally.deaths, 3);
    EXPECT_GT(tally.coins + tally.tokens, 0) << "the seed should give the bot something to pick up";
    EXPECT_GT(tally.moves, 10);
    std::printf("bot: %d points, %d moves, %d coins, %d tokens, %d exits, %d deaths\n", tally.points,
                tally.moves, tally.coins, tally.tokens, tally.exits, tally.deaths);

    // The record on disk: 203 integers in three checksummed sections.
    std::vector<long long> v = ReadRecordFile();
    ASSERT_EQ(v.size(), 203u);
    unsigned settings = 0;
    for (int i = 0; i < 25; ++i) settings += unsigned(i) * unsigned(Wrap(v[i]));
    EXPECT_EQ(Wrap(v[25]), int(settings));
    unsigned badges = 0;
    for (int g = 0; g < 8; ++g) badges += unsigned(Wrap(v[26 + g]));
    EXPECT_EQ(Wrap(v[34]), int(badges));
    for (int g = 0; g < 8; ++g) {
        unsigned sum = 0;
        for (int j = 0; j < 10; ++j) {
            sum += unsigned(j + 4) * unsigned(Wrap(v[35 + 21 * g + 2 * j]));
            sum += unsigned(j + g + 3) * unsigned(Wrap(v[35 + 21 * g + 2 * j + 1]));
        }
        EXPECT_EQ(Wrap(v[35 + 21 * g + 20]), int(sum)) << "group " << g;
    }
    int group = kDifficulty - 1;
    EXPECT_EQ(v[35 + 21 * group + 1], tally.points) << "newest in the recent list";
}

}  // namespace
