// The golden walk: the fixed way through the game's eight screens (warning, loading, menu,
// options box, credits, play in a room of a fixed seed, the pause panel, game over), each step
// starting where the previous screen left the game. The desktop's golden-frame test and the
// browser's golden walk (tests/web) take the same steps, so their frames can be compared with
// the same references. Depends on: scripted_steps.h, keys.h.
// Header only.
#pragma once

#include <functional>
#include <vector>

#include "tests/common/keys.h"
#include "tests/common/scripted_steps.h"

namespace scripted {

// Updates after each step, long enough for every slide and fade on the way to come to rest.
constexpr int kLoaderStagesShown = 12;
constexpr int kBoxSettle = 45;
constexpr int kCreditsSettle = 90;
constexpr int kRoomSettle = 90;
constexpr int kPauseSettle = 30;
constexpr int kGameOverSettle = 60;
constexpr int kMenuItems = 4;  // three difficulties, then the options cog

template <class Driver>
struct GoldenScreen {
    const char* name;
    std::function<void(Driver&)> reach;  // from where the previous screen left the game
};

template <class Driver>
void PressTimes(Driver& d, int key, int times) {
    for (int i = 0; i < times; ++i) d.Press(key);
}

// The screens in order; after reach() the caller runs one more update and render and reads
// that frame.
template <class Driver>
const std::vector<GoldenScreen<Driver>>& GoldenWalk() {
    static const std::vector<GoldenScreen<Driver>> walk = {
        {"warning", [](Driver& d) { d.Frames(kWarningSettle); }},
        {"loading", [](Driver& d) { d.StartLoading(kLoaderStagesShown); }},
        {"menu", [](Driver& d) { d.FinishLoadingToMenu(); }},
        {"options",
         [](Driver& d) {
             PressTimes(d, kKeyRight, kMenuItems);  // to the cog
             d.Press(kKeyEnter);
             d.Frames(kBoxSettle);
         }},
        {"credits",
         [](Driver& d) {
             d.Press(kKeyEscape);  // the box closes
             d.Frames(kBoxSettle);
             PressTimes(d, kKeyLeft, kMenuItems);  // back to the first difficulty
             d.Press(kKeyO);
             d.Frames(kCreditsSettle);
         }},
        {"play",
         [](Driver& d) {
             d.Press(kKeyEscape);  // the credits close
             d.Frames(kCreditsSettle);
             d.StartGame(kRoomSettle);
         }},
        {"pause",
         [](Driver& d) {
             d.Press(kKeyEscape);
             d.Frames(kPauseSettle);
         }},
        {"gameover",
         [](Driver& d) {
             d.Press(kKeyLeft);  // to the quit button
             d.Press(kKeyEnter);
             d.Frames(kGameOverSettle);
         }},
    };
    return walk;
}

}  // namespace scripted
