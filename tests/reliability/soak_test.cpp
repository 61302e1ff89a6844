// Two minutes of play (7,200 updates) of the real game with random input, through menus,
// options, pauses, focus changes and game overs: no finding, every game over leaves a valid
// record holding its score, and the collector's live memory after the warm-up does not grow.
// Depends on: soak.h, reliability_support.h, gtest.
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/reliability/reliability_support.h"
#include "tests/reliability/soak.h"

namespace {

TEST(Soak, TwoMinutesOfRandomPlay) {
    WorkDir dir;
    ASSERT_EQ(symlink(TUMBLETOP_DATA, "data"), 0);
    std::string failure = RunInChild([] {
        SoakFigures f = RunSoak(7200, 20240612, nullptr);
        printf("%s", SoakReport(f).c_str());
        if (!f.problem.empty()) return f.problem;
        if (f.gameOvers == 0) return std::string("no game ended");
        if (f.recordsVerified != f.gameOvers) return std::string("a game over left no valid record");
        if (f.pauses == 0 || f.menus == 0) return std::string("the player never paused or reached the menu");
        // After warm-up the live set is the game's own tables; a leak would show as growth.
        if (f.liveEnd > std::max(f.liveStart, f.liveMiddle) + 256 * 1024)
            return std::string("collector grew");
        return std::string();
    });
    EXPECT_EQ(failure, "");
}

}  // namespace
