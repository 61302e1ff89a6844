// The real program in an X server switching its window: F11 and then the options box's window
// entry each make it fullscreen at the desktop's size and bring it back; after every second
// switch the window is 640 x 480 again, and after every switch the menu's pictures still draw
// (the highlighted difficulty button's own green fills its place). Keys are real X input
// (xdotool), the screen is read back with ImageMagick's import.
// Depends on: the tumbletop binary and build/data (paths given by the build), Xvfb, xdotool,
// ImageMagick, POSIX, tests/common/xvfb_helpers.h.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/common/xvfb_helpers.h"

namespace {

using xvfb_test::Pause;
using xvfb_test::RunAndRead;

struct Geometry {
    int w = 0, h = 0;
};

// The whole X screen, 1024 x 768.
struct Screen {
    std::vector<unsigned char> px;
    // Pixels within 4 of the colour in the rectangle.
    int Count(int r, int g, int b, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = &px[(static_cast<size_t>(y) * 1024 + x) * 3];
                n += std::abs(p[0] - r) <= 4 && std::abs(p[1] - g) <= 4 && std::abs(p[2] - b) <= 4;
            }
        return n;
    }
};

class FullscreenXvfbTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(xvfb_test::LaunchGame(
            TUMBLETOP_BINARY, TUMBLETOP_DATA, "/tmp/tumbletop-fullscreen-XXXXXX",
            [](const std::string&) { return std::string("[general]\ndrivers=null\n"); }, &dir, &pid));
    }
    void TearDown() override { xvfb_test::EndGame(pid, dir); }

    // The game's window (a new one after every switch), which must have taken the focus for the
    // keys that follow.
    bool FindWindow(int w, int h) {
        for (int i = 0; i < 100; ++i) {
            window = RunAndRead("xdotool search --name '^Tumbletop$' 2>/dev/null | tail -n 1");
            if (!window.empty()) {
                Geometry g = WindowSize();
                // There is no window manager here to give a new window the focus: the game asks
                // for it, and without it would run at its suspended rate.
                if (g.w == w && g.h == h) return HasFocus();
            }
            Pause(50);
        }
        return false;
    }
    bool HasFocus() {
        for (int i = 0; i < 40; ++i) {
            if (RunAndRead("xdotool getwindowfocus 2>/dev/null") == window) {
                Pause(250);  // a moment in the new window before the next keys
                return true;
            }
            Pause(50);
        }
        ADD_FAILURE() << "the new window did not take the input focus";
        return false;
    }
    Geometry WindowSize() {
        Geometry g;
        std::string s = RunAndRead("xdotool getwindowgeometry " + window + " 2>/dev/null | grep Geometry");
        sscanf(s.c_str(), " Geometry: %dx%d", &g.w, &g.h);
        return g;
    }
    // Presses and lets go of a key that re-creates the window; true when the new window of
    // w x h is there (and focused).
    bool Switch(const std::string& key, int w, int h) {
        Key(key);
        return FindWindow(w, h);
    }
    void Key(const std::string& key) {
        // Held long enough to be seen by an update even at the suspended rate of 5 a second.
        RunAndRead("xdotool keydown " + key + "; sleep 0.25; xdotool keyup " + key);
        Pause(150);
    }
    bool Grab(Screen* s) { return xvfb_test::GrabRgb("root", dir + "/screen.rgb", 1024, 768, &s->px); }
    // The highlighted first difficulty button sits at virtual (250, 384), 112 pixels wide; its
    // green body covers about a third of it. `scale` and the offset place the virtual screen.
    bool MenuButtonDrawn(float scale, int offX, int offY) {
        for (int i = 0; i < 60; ++i) {
            Screen s;
            int x0 = offX + static_cast<int>(210 * scale), y0 = offY + static_cast<int>(344 * scale);
            int x1 = offX + static_cast<int>(290 * scale), y1 = offY + static_cast<int>(424 * scale);
            if (Grab(&s) && s.Count(78, 164, 75, x0, y0, x1, y1) > static_cast<int>(1000 * scale * scale))
                return true;
            Pause(50);
        }
        return false;
    }
    // Windows are centred on the 1024 x 768 screen; fullscreen fills it at scale 1.6.
    bool WindowedMenuDrawn() { return MenuButtonDrawn(1.0f, 192, 144); }
    bool FullscreenMenuDrawn() { return MenuButtonDrawn(1.6f, 0, 0); }

    std::string dir, window;
    pid_t pid = -1;
};

TEST_F(FullscreenXvfbTest, F11AndTheOptionsEntrySwitchAndTheMenuKeepsDrawing) {
    ASSERT_TRUE(FindWindow(640, 480)) << "no 640 x 480 window titled Tumbletop";
    Pause(300);
    RunAndRead("xdotool mousemove --window " + window + " 320 240 click 1; xdotool mousemove 0 0");
    ASSERT_TRUE(WindowedMenuDrawn()) << "the menu never showed";

    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(Switch("F11", 1024, 768)) << "F11 did not go fullscreen, round " << round;
        EXPECT_TRUE(FullscreenMenuDrawn()) << "round " << round;
        ASSERT_TRUE(Switch("F11", 640, 480)) << "F11 did not come back, round " << round;
        EXPECT_TRUE(WindowedMenuDrawn()) << "round " << round;
    }

    // Through the options box: the cog, then the window entry (back, sound, iCade, window).
    for (const char* key : {"Right", "Right", "Right", "Return"}) Key(key);
    Pause(700);  // the box slides in
    for (const char* key : {"Down", "Down", "Down"}) Key(key);
    ASSERT_TRUE(Switch("Return", 1024, 768)) << "the window entry did not go fullscreen";
    ASSERT_TRUE(Switch("Return", 640, 480)) << "the window entry did not come back";
    Key("Escape");  // closes the box
    Pause(700);
    for (const char* key : {"Left", "Left", "Left"}) Key(key);
    EXPECT_TRUE(WindowedMenuDrawn());

    Key("F3");
    int status = xvfb_test::WaitStatus(pid);
    ASSERT_NE(status, xvfb_test::kStillRunning) << "the game did not end on F3";
    pid = -1;  // reaped: nothing left for TearDown to stop
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
