// Real X events reach the input device: a GLFW window with the host's input callbacks is driven
// by xdotool (XTEST) inside the test's own X server, and the device shows the keys, characters
// and click that the game would read.
// Depends on: GLFW 3, xdotool, host/glfw_input.h, input/input_device.h, host/glfw_game.h (the
// callbacks), host/game_host.h, tests/common/xvfb_helpers.h, GoogleTest. Runs under xvfb-run.
#include "host/glfw_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "host/game_host.h"
#include "host/glfw_game.h"
#include "input/input_device.h"
#include "tests/common/xvfb_helpers.h"

namespace {

// Routes the host's key and mouse events to the device, as the framework's delegate does.
class ProbeDelegate : public KoGameDelegate {
   public:
    void KeyEvent(int event, int data) override { ko_input_device->p_KeyEvent(event, data); }
    void MouseEvent(int event, int data, float x, float y) override {
        ko_input_device->p_MouseEvent(event, data, x, y);
    }
};

ProbeDelegate* probeDelegate = nullptr;
void MarkProbe() {
    gc_mark_q(probeDelegate);
}

class GlfwInputTest : public testing::Test {
   protected:
    static void SetUpTestSuite() {
        ko_input_GlfwInitHints();
        ASSERT_TRUE(glfwInit());
        game = new KoGame;
        gc_assign(probeDelegate, new ProbeDelegate);
        gc_add_roots(MarkProbe);
        ko_input_SetInputDevice((new c_InputDevice(game))->m_new());
        game->SetDelegate(probeDelegate);
        game->StartGame();

        glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
        glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
        window = glfwCreateWindow(320, 240, "Input probe", nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        glfwSetKeyCallback(window, KoGlfwGame::OnKey);
        glfwSetCharCallback(window, KoGlfwGame::OnChar);
        glfwSetMouseButtonCallback(window, KoGlfwGame::OnMouseButton);
        glfwSetCursorPosCallback(window, KoGlfwGame::OnMousePos);

        windowId =
            xvfb_test::RunAndRead("xdotool search --sync --onlyvisible --name '^Input probe$' | head -n 1");
        ASSERT_FALSE(windowId.empty());
        ASSERT_EQ(Xdotool("windowfocus --sync " + windowId), 0);
        Pump([] { return glfwGetWindowAttrib(window, GLFW_FOCUSED) != 0; });
    }

    static void TearDownTestSuite() {
        if (window) glfwDestroyWindow(window);
        glfwTerminate();
    }

    void SetUp() override {
        Pump([] { return false; }, 2);
    }
    void TearDown() override { ko_input_device->p_EndUpdate(); }

    static int Xdotool(const std::string& args) { return std::system(("xdotool " + args).c_str()); }

    // Lets GLFW deliver events until `done` holds; gives up after `rounds` waits.
    static bool Pump(const std::function<bool()>& done, int rounds = 200) {
        for (int i = 0; i < rounds; ++i) {
            glfwWaitEventsTimeout(0.025);
            if (done()) return true;
        }
        return done();
    }

    static std::vector<int> TypedChars() {
        std::vector<int> chars;
        while (int ch = ko_input_GetChar()) chars.push_back(ch);
        return chars;
    }

    static KoGame* game;
    static GLFWwindow* window;
    static std::string windowId;
};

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
