// Real X events reach the input device: a GLFW window with the host's input callbacks is driven
// by xdotool (XTEST) inside the test's own X server, and the device shows the keys, characters
// and click that the game would read.
// Depends on: GLFW 3, xdotool, host/glfw_input.h, input/input_device.h, host/glfw_game.h,
// tests/common/probe_window.h (the window and its delegate), GoogleTest. Runs under xvfb-run.
#include "host/glfw_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "host/game_host.h"
#include "host/glfw_game.h"
#include "input/input_device.h"
#include "tests/common/probe_window.h"

namespace {

class GlfwInputTest : public testing::Test {
   protected:
    static void SetUpTestSuite() {
        game = new KoGame;
        ASSERT_NO_FATAL_FAILURE(probe::Open(game, "Input probe", &probe));
        window = probe.window;
        windowId = probe.id;
    }

    static void TearDownTestSuite() { probe::Close(&probe); }

    void SetUp() override {
        Pump([] { return false; }, 2);
    }
    void TearDown() override { ko_input_device->p_EndUpdate(); }

    static int Xdotool(const std::string& args) { return std::system(("xdotool " + args).c_str()); }
    static bool Pump(const std::function<bool()>& done, int rounds = 200) {
        return probe::Pump(done, rounds);
    }

    static std::vector<int> TypedChars() {
        std::vector<int> chars;
        while (int ch = ko_input_GetChar()) chars.push_back(ch);
        return chars;
    }

    static probe::Window probe;
    static KoGame* game;
    static GLFWwindow* window;
    static std::string windowId;
};

probe::Window GlfwInputTest::probe;
KoGame* GlfwInputTest::game = nullptr;
GLFWwindow* GlfwInputTest::window = nullptr;
std::string GlfwInputTest::windowId;

struct KeyStroke {
    const char* keys;        // xdotool key names
    int code;                // framework key pressed and released
    std::vector<int> typed;  // characters queued
};

}  // namespace

TEST_F(GlfwInputTest, KeyStrokesArriveAsKeysAndCharacters) {
    const KeyStroke cases[] = {
        {"F2", 113, {}},       {"Left", 37, {65573}}, {"Delete", 46, {127}},
        {"shift+a", 65, {65}}, {"Return", 13, {13}},  {"KP_Enter", 0, {}},  // ignored
    };
    for (const KeyStroke& c : cases) {
        SCOPED_TRACE(c.keys);
        ASSERT_EQ(Xdotool(std::string("key ") + c.keys), 0);
        if (c.code != 0) {
            EXPECT_TRUE(Pump([&] { return ko_input_KeyHit(c.code) == 1 && !ko_input_KeyDown(c.code); }));
        } else {
            Pump([] { return false; }, 8);
            for (int key = 1; key < 512; ++key) EXPECT_EQ(ko_input_KeyHit(key), 0) << key;
        }
        EXPECT_EQ(TypedChars(), c.typed);
        ko_input_device->p_EndUpdate();
    }
}

TEST_F(GlfwInputTest, ClickGivesPositionAndTheMirroredKeys) {
    ASSERT_EQ(Xdotool("mousemove --window " + windowId + " 100 50 click 1"), 0);
    EXPECT_TRUE(Pump([] { return ko_input_KeyHit(1) == 1 && !ko_input_MouseDown(0); }));
    EXPECT_EQ(ko_input_KeyHit(384), 1);
    EXPECT_FLOAT_EQ(ko_input_MouseX(), 100);
    EXPECT_FLOAT_EQ(ko_input_MouseY(), 50);
    EXPECT_FLOAT_EQ(ko_input_TouchX(0), 100);
    EXPECT_FLOAT_EQ(ko_input_TouchY(0), 50);
}

TEST_F(GlfwInputTest, HeldKeysAreReleasedBeforeTheWindowGoes) {
    ASSERT_EQ(Xdotool("keydown Left"), 0);
    EXPECT_TRUE(Pump([] { return ko_input_KeyDown(37); }));
    ko_input_ReleaseHeldKeys(window, game);
    EXPECT_FALSE(ko_input_KeyDown(37));
    ASSERT_EQ(Xdotool("keyup Left"), 0);
    Pump([] { return glfwGetKey(window, GLFW_KEY_LEFT) == GLFW_RELEASE; });
}
