// A key held through a window switch (the fullscreen switch re-creates the window): the new
// window hears the key's autorepeat as a fresh press, which must not act (or a held switch key
// would switch over and over), while a real press of that key still arrives, a moment late, and
// a quick tap still shows the key down to one update. The key is really held in an X server
// (xdotool) when the held keys are released; what the new window would then hear is fed to the
// host's key callback.
// Depends on: GLFW 3, xdotool, host/glfw_game.h (callbacks, joystick poll), host/glfw_input.h,
// input/input_device.h, tests/common/probe_window.h (the window), GoogleTest. Runs under xvfb-run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host/game_host.h"
#include "host/glfw_game.h"
#include "host/glfw_input.h"
#include "input/input_device.h"
#include "tests/common/keys.h"
#include "tests/common/probe_window.h"

namespace {

class HeldKeyTest : public testing::Test {
   protected:
    static void SetUpTestSuite() {
        game = new KoGlfwGame;
        ASSERT_NO_FATAL_FAILURE(probe::Open(game, "Held key probe", &probe));
        window = probe.window;
    }
    static void TearDownTestSuite() { probe::Close(&probe); }

    static bool Pump(const std::function<bool()>& done) { return probe::Pump(done); }

    // Left really held, then the window switch's release of the held keys.
    void HoldThroughSwitch() {
        ASSERT_EQ(std::system("xdotool keydown Left"), 0);
        ASSERT_TRUE(Pump([] { return ko_input_KeyDown(kKeyLeft); }));
        ko_input_ReleaseHeldKeys(window, game);
        ASSERT_FALSE(ko_input_KeyDown(kKeyLeft));
        ko_input_device->p_EndUpdate();
    }
    void TearDown() override {
        std::system("xdotool keyup Left");
        Pump([] { return glfwGetKey(window, GLFW_KEY_LEFT) == GLFW_RELEASE; });
        ko_input_device->p_EndUpdate();
    }
    // What the new window hears.
    static void Hear(int action) { KoGlfwGame::OnKey(window, GLFW_KEY_LEFT, 0, action, 0); }
    // The start of an update (the input device asks joystick 0 first).
    static void Update() {
        game->PollJoystick(0, Array<float>(2), Array<float>(2), Array<float>(2), Array<bool>(32));
    }
    static void Wait() { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }

    static probe::Window probe;
    static KoGlfwGame* game;
    static GLFWwindow* window;
};

probe::Window HeldKeyTest::probe;
KoGlfwGame* HeldKeyTest::game = nullptr;
GLFWwindow* HeldKeyTest::window = nullptr;

}  // namespace

TEST_F(HeldKeyTest, AutorepeatOfTheHeldKeyNeverActs) {
    HoldThroughSwitch();
    Hear(GLFW_PRESS);
    Hear(GLFW_REPEAT);
    Update();
    Wait();
    Update();
    EXPECT_FALSE(ko_input_KeyDown(kKeyLeft));
    EXPECT_EQ(ko_input_KeyHit(kKeyLeft), 0);
    Hear(GLFW_RELEASE);  // and the key is ordinary again
    Hear(GLFW_PRESS);
    EXPECT_TRUE(ko_input_KeyDown(kKeyLeft));
}

TEST_F(HeldKeyTest, ARealPressArrivesAMomentLate) {
    HoldThroughSwitch();
    Hear(GLFW_PRESS);
    Update();
    EXPECT_FALSE(ko_input_KeyDown(kKeyLeft));
    Wait();
    Update();
    EXPECT_TRUE(ko_input_KeyDown(kKeyLeft));
    EXPECT_EQ(ko_input_KeyHit(kKeyLeft), 1);
}

TEST_F(HeldKeyTest, AQuickTapStaysDownForOneUpdate) {
    HoldThroughSwitch();
    Hear(GLFW_PRESS);
    Hear(GLFW_RELEASE);
    EXPECT_TRUE(ko_input_KeyDown(kKeyLeft));
    Update();
    EXPECT_TRUE(ko_input_KeyDown(kKeyLeft));  // the update that follows sees it down
    Update();
    EXPECT_FALSE(ko_input_KeyDown(kKeyLeft));
    EXPECT_EQ(ko_input_KeyHit(kKeyLeft), 1);
}
