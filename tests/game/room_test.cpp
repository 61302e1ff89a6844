// Room generation and the cell queries: a clock seed reproduces its room, the room matches an
// independent reading of the generation rules, the early reels stay free of spikes and tokens,
// the fixed columns read as described and reel rows wrap round the ring.
// Depends on: tests/common/play_world.h, room_reference.h, gtest.
#include <gtest/gtest.h>

#include <vector>

#include "game/globals.h"
#include "host/headless.h"
#include "tests/common/play_world.h"
#include "tests/game/room_reference.h"

using namespace play;

namespace {

// Reads the first int of a cell straight from storage. Each reel owns kReelRows consecutive cells
// of kCellInts ints each, so reel c, row r starts at (r + kReelRows * c) * kCellInts. No reel
// position is applied and the row does not wrap, unlike p_isAt. This shows what generation wrote,
// not what the player sees.
int StoredCode(c_MyApp* app, int c, int row) {
    return app->m_Cells[(row + kReelRows * c) * kCellInts];
}

// One generation run: the clock value handed to NewGame and a difficulty from 1 to 3, which
// indexes the range table.
struct SeedCase {
    int ms, difficulty;
};

class Generation : public ::testing::TestWithParam<SeedCase> {};

// The reference is seeded from the clock the host reports after NewGame, since that is the value
// the game seeded from. Reel positions use EXPECT so every reel is reported. Codes use ASSERT, so
// one bad draw stops the test instead of cascading through the following cells.
TEST_P(Generation, MatchesAnIndependentReadingOfTheRules) {
    const SeedCase& t = GetParam();
    PlayWorld& w = PlayWorld::Get();
    w.NewGame(t.ms, t.difficulty);
    room_ref::Room expected = room_ref::Generate(w.host->Millisecs(), t.difficulty);
    // Generation range per difficulty: difficulty 1 reads 30, difficulty 3 reads 25.
    const int range[] = {30, 28, 25};
    EXPECT_EQ(w.app->m_GenRange, range[t.difficulty - 1]);
    for (int c = kFirstReel; c <= kLastReel; ++c) {
        EXPECT_EQ(w.app->m_ReelPos[c], expected.reelPos[c]) << "reel " << c;
        for (int r = 0; r < kReelRows; ++r) {
            ASSERT_EQ(StoredCode(w.app, c, r), expected.codes[c][r]) << "reel " << c << " row " << r;
        }
    }
}

// Every difficulty appears at least once. The seeds include 0 and a clock near the top of int,
// which still converts to the reference's unsigned seed.
INSTANTIATE_TEST_SUITE_P(Seeds, Generation,
                         ::testing::Values(SeedCase{0, 1}, SeedCase{1234, 2}, SeedCase{987654, 3},
                                           SeedCase{31, 3}, SeedCase{2000000000, 2}));

// The whole cell array is copied so the second game can be compared value by value. Score,
// game-over and pause are dirtied between the two games to show that NewGame resets them along
// with the room.
TEST(Generation, SameSeedSameRoomAndAFreshGame) {
    PlayWorld& w = PlayWorld::Get();
    w.NewGame(4242, 2);
    std::vector<int> first(w.app->m_Cells.Data(), w.app->m_Cells.Data() + w.app->m_Cells.Length());
    w.app->m_Score = 77;
    w.app->m_GameOver = 1;
    w.app->m_Paused = 1;
    w.NewGame(4242, 2);
    std::vector<int> second(w.app->m_Cells.Data(), w.app->m_Cells.Data() + w.app->m_Cells.Length());
    EXPECT_EQ(first, second);
    EXPECT_EQ(w.app->m_Score, 0);
    EXPECT_EQ(w.app->m_GameOver, 0);
    EXPECT_EQ(w.app->m_Paused, 0);
    EXPECT_EQ(w.app->m_Mode, ids::kModePlay);
    EXPECT_EQ(w.Hero(kHeroCol), 1);
    EXPECT_EQ(w.Hero(kLives), 3);
    EXPECT_EQ(w.Hero(kFacing), 1);
    EXPECT_EQ(w.app->m_ReelSpin[2], -12) << "the game opens with a spin";
}

// Sixty clock seeds, spaced 7919 apart, at difficulty 3. Reel 2 must never hold spikes, and reels
// 2 to 5 must never hold a token.
TEST(Generation, EarlyReelsHoldNoSpikesOrTokens) {
    PlayWorld& w = PlayWorld::Get();
    int spikesOnReel3 = 0, tokens = 0;
    for (int seed = 0; seed < 60; ++seed) {
        w.NewGame(seed * 7919, 3);
        for (int r = 0; r < kReelRows; ++r) {
            ASSERT_NE(StoredCode(w.app, 2, r), kSpikes) << "seed " << seed;
            for (int c = 2; c <= 5; ++c) ASSERT_NE(StoredCode(w.app, c, r), kToken) << "seed " << seed;
            spikesOnReel3 += StoredCode(w.app, 3, r) == kSpikes;
            for (int c = 6; c <= kLastReel; ++c) tokens += StoredCode(w.app, c, r) == kToken;
        }
    }
    // These counts prove that the seeds do produce spikes on reel 3 and tokens further on. Without
    // them, the absence checks above could pass on a generator that never places either.
    EXPECT_GT(spikesOnReel3, 0);
    EXPECT_GT(tokens, 0);
}

// Expected results for one cell: at, taken and marked are the exact returns of p_isAt, p_isAtB and
// p_isAtC. Solid and floor are compared only as true or false.
struct FixedCase {
    int c, r;
    int at, taken, marked;
    int solid, floor;
};

// Columns 0, 1, 11 and 12 lie outside the reels the reference generates (2 to 10). There, row 1
// reads code 1 and is floor but not solid, while rows 0, 2 and -1 read 0. Columns 13, 15 and -1
// read 2 on all three queries and are both solid and floor. p_isSet(..., 5, 0) returns 0 on every
// one of these cells.
TEST(CellQueries, ColumnsOutsideTheReels) {
    PlayWorld& w = PlayWorld::Get();
    w.NewGame(99, 2);
    const FixedCase cases[] = {
        {0, 0, 0, 0, 0, 0, 0},  {0, 1, 1, 1, 1, 0, 1},  {1, 0, 0, 0, 0, 0, 0},  {1, 1, 1, 1, 1, 0, 1},
        {11, 0, 0, 0, 0, 0, 0}, {11, 1, 1, 1, 1, 0, 1}, {12, 0, 0, 0, 0, 0, 0}, {12, 1, 1, 1, 1, 0, 1},
        {12, 2, 0, 0, 0, 0, 0}, {0, -1, 0, 0, 0, 0, 0}, {13, 0, 2, 2, 2, 1, 1}, {15, 1, 2, 2, 2, 1, 1},
        {-1, 0, 2, 2, 2, 1, 1},
    };
    for (const FixedCase& t : cases) {
        SCOPED_TRACE(testing::Message() << "column " << t.c << " row " << t.r);
        EXPECT_EQ(w.app->p_isAt(t.c, t.r), t.at);
        EXPECT_EQ(w.app->p_isAtB(t.c, t.r), t.taken);
        EXPECT_EQ(w.app->p_isAtC(t.c, t.r), t.marked);
        EXPECT_EQ(w.app->p_isSolid(t.c, t.r) != 0, t.solid != 0);
        EXPECT_EQ(w.app->p_isFloor(t.c, t.r) != 0, t.floor != 0);
        EXPECT_EQ(w.app->p_isSet(t.c, t.r, 5, 0), 0);
    }
}

// Each code from 0 to 9 is written into one reel cell and read back unchanged. Solid codes are 2,
// 6, 8 and 9; floor codes are those four plus 1 and 3, so every solid code is also floor.
TEST(CellQueries, TileKinds) {
    PlayWorld& w = PlayWorld::Get();
    w.FlatRoom(1, 1);
    //                     code: 0  1  2  3  4  5  6  7  8  9
    const int solid[] = {0, 0, 1, 0, 0, 0, 1, 0, 1, 1};
    const int floor[] = {0, 1, 1, 1, 0, 0, 1, 0, 1, 1};
    for (int code = 0; code <= 9; ++code) {
        w.SetCell(6, 0, code);
        EXPECT_EQ(w.app->p_isAt(6, 0), code);
        EXPECT_EQ(w.app->p_isSolid(6, 0) != 0, solid[code] != 0) << code;
        EXPECT_EQ(w.app->p_isFloor(6, 0) != 0, floor[code] != 0) << code;
    }
}

// The stored row is (r + reelPos) wrapped into 0..99, negative sums included. For example, reelPos
// 250 with r -51 gives 199, which wraps to 99. Likewise reelPos -100 with r -1 gives -101, which
// wraps to 99. Both land on the ladder.
TEST(CellQueries, RingRowsWrap) {
    PlayWorld& w = PlayWorld::Get();
    w.FlatRoom(1, 1);
    w.SetCell(5, 99, kLadder);  // ring row 99 with the reel on row 0
    w.SetCell(5, 0, kCoin);
    struct {
        int reelPos, r, code;
    } cases[] = {
        {0, -1, kLadder}, {99, 0, kLadder}, {99, 1, kCoin}, {-100, -1, kLadder}, {250, -51, kLadder}};
    for (const auto& t : cases) {
        w.app->m_ReelPos[5] = t.reelPos;
        EXPECT_EQ(w.app->p_isAt(5, t.r), t.code) << t.reelPos << " " << t.r;
    }
    w.app->m_ReelPos[5] = 0;
    // A write through row 100 is seen by a read at row 0, so writes wrap the same way reads do.
    EXPECT_EQ(w.app->p_isSet(5, 100, 1, 1), 1);
    EXPECT_EQ(w.app->p_isAtB(5, 0), 1) << "row 100 is row 0";
}

// 7000 draws over the seven values 3 to 9 average 1000 each. Both ends must stay inside the range,
// and every value must appear more than 800 times.
TEST(Random, RandCoversItsRangeEvenly) {
    PlayWorld& w = PlayWorld::Get();
    ko_random_Seed = 1234;
    int counts[7] = {};
    for (int i = 0; i < 7000; ++i) {
        int v = w.app->p_Rand(3, 9);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 9);
        counts[v - 3]++;
    }
    for (int n : counts) EXPECT_GT(n, 800);
}

}  // namespace
