// Tests of the GLFW 3 translation tables: key codes and control characters, gamepads and the
// raw joystick remapping, all on plain data.
// Depends on: input/glfw_tables.h, GoogleTest.
#include "input/glfw_tables.h"

#include <gtest/gtest.h>

#include <vector>

// ---------------------------------------------------------------------------- keys

struct KeyCase {
    int glfwKey;
    int code;
    int control;
};

TEST(GlfwKeyTable, TranslatesKeysAndTheirControlCharacters) {
    const KeyCase cases[] = {
        {GLFW_KEY_A, 65, 0},
        {GLFW_KEY_Z, 90, 0},
        {GLFW_KEY_0, 48, 0},
        {GLFW_KEY_9, 57, 0},
        {GLFW_KEY_SPACE, 32, 0},
        {GLFW_KEY_APOSTROPHE, 222, 0},
        {GLFW_KEY_COMMA, 188, 0},
        {GLFW_KEY_MINUS, 189, 0},
        {GLFW_KEY_PERIOD, 190, 0},
        {GLFW_KEY_SLASH, 191, 0},
        {GLFW_KEY_SEMICOLON, 186, 0},
        {GLFW_KEY_EQUAL, 187, 0},
        {GLFW_KEY_LEFT_BRACKET, 219, 0},
        {GLFW_KEY_BACKSLASH, 220, 0},
        {GLFW_KEY_RIGHT_BRACKET, 221, 0},
        {GLFW_KEY_GRAVE_ACCENT, 192, 0},
        {GLFW_KEY_ESCAPE, 27, 27},
        {GLFW_KEY_ENTER, 13, 13},
        {GLFW_KEY_TAB, 9, 9},
        {GLFW_KEY_BACKSPACE, 8, 8},
        {GLFW_KEY_INSERT, 45, 65581},
        {GLFW_KEY_DELETE, 46, 127},
        {GLFW_KEY_LEFT, 37, 65573},
        {GLFW_KEY_UP, 38, 65574},
        {GLFW_KEY_RIGHT, 39, 65575},
        {GLFW_KEY_DOWN, 40, 65576},
        {GLFW_KEY_PAGE_UP, 33, 65569},
        {GLFW_KEY_PAGE_DOWN, 34, 65570},
        {GLFW_KEY_END, 35, 65571},
        {GLFW_KEY_HOME, 36, 65572},
        {GLFW_KEY_F1, 112, 0},
        {GLFW_KEY_F2, 113, 0},
        {GLFW_KEY_F12, 123, 0},
        {GLFW_KEY_KP_0, 96, 0},
        {GLFW_KEY_KP_9, 105, 0},
        {GLFW_KEY_KP_MULTIPLY, 106, 0},
        {GLFW_KEY_KP_ADD, 107, 0},
        {GLFW_KEY_KP_SUBTRACT, 109, 0},
        {GLFW_KEY_KP_DECIMAL, 110, 0},
        {GLFW_KEY_KP_DIVIDE, 111, 0},
        {GLFW_KEY_LEFT_SHIFT, 16, 0},
        {GLFW_KEY_RIGHT_SHIFT, 16, 0},
        {GLFW_KEY_LEFT_CONTROL, 17, 0},
        {GLFW_KEY_RIGHT_CONTROL, 17, 0},
        // Ignored keys.
        {GLFW_KEY_F13, 0, 0},
        {GLFW_KEY_F25, 0, 0},
        {GLFW_KEY_LEFT_ALT, 0, 0},
        {GLFW_KEY_RIGHT_ALT, 0, 0},
        {GLFW_KEY_LEFT_SUPER, 0, 0},
        {GLFW_KEY_MENU, 0, 0},
        {GLFW_KEY_KP_ENTER, 0, 0},
        {GLFW_KEY_KP_EQUAL, 0, 0},
        {GLFW_KEY_CAPS_LOCK, 0, 0},
        {GLFW_KEY_NUM_LOCK, 0, 0},
        {GLFW_KEY_SCROLL_LOCK, 0, 0},
        {GLFW_KEY_PAUSE, 0, 0},
        {GLFW_KEY_PRINT_SCREEN, 0, 0},
        {GLFW_KEY_WORLD_1, 0, 0},
        {GLFW_KEY_UNKNOWN, 0, 0},
        {97, 0, 0},  // no lower-case letters among GLFW's keys
        {100000, 0, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.glfwKey);
        EXPECT_EQ(ko_input_GlfwTransKey(c.glfwKey), c.code);
        EXPECT_EQ(ko_input_KeyToChar(c.code), c.control);
    }
}

TEST(GlfwKeyTable, EveryTranslatedKeyIsAKeyboardCode) {
    // Keyboard keys never reach the joystick, touch or request codes (256 and up).
    for (int k = -1; k <= GLFW_KEY_LAST + 10; ++k) {
        int code = ko_input_GlfwTransKey(k);
        EXPECT_TRUE(code == 0 || (code >= 8 && code <= 222)) << k << " -> " << code;
    }
}

TEST(CursorToPixels, ScalesScreenUnitsToTheFramebuffer) {
    const struct {
        double coord;
        int window, framebuffer;
        double pixels;
    } cases[] = {
        {100.5, 640, 640, 100.5},  // unscaled display
        {100, 640, 1280, 200},     // scaled display: twice the pixels
        {30, 0, 0, 30},            // minimised window
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ko_input_CursorToPixels(c.coord, c.window, c.framebuffer), c.pixels) << c.coord;
    }
}

// ---------------------------------------------------------------------------- gamepads

GLFWgamepadstate RestingPad() {
    GLFWgamepadstate pad{};
    pad.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = -1;
    pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = -1;
    return pad;
}

std::vector<int> HeldButtons(const KoJoyReading& r) {
    std::vector<int> held;
    for (int i = 0; i < 32; ++i) {
        if (r.buttons[i]) held.push_back(i);
    }
    return held;
}

TEST(GamepadMapping, EachPadButtonLandsOnTheGameButton) {
    const int cases[][2] = {
        {GLFW_GAMEPAD_BUTTON_A, 0},           {GLFW_GAMEPAD_BUTTON_B, 1},
        {GLFW_GAMEPAD_BUTTON_X, 2},           {GLFW_GAMEPAD_BUTTON_Y, 3},
        {GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, 4}, {GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER, 5},
        {GLFW_GAMEPAD_BUTTON_BACK, 6},        {GLFW_GAMEPAD_BUTTON_START, 7},
        {GLFW_GAMEPAD_BUTTON_DPAD_LEFT, 8},   {GLFW_GAMEPAD_BUTTON_DPAD_UP, 9},
        {GLFW_GAMEPAD_BUTTON_DPAD_RIGHT, 10}, {GLFW_GAMEPAD_BUTTON_DPAD_DOWN, 11},
        {GLFW_GAMEPAD_BUTTON_LEFT_THUMB, 12}, {GLFW_GAMEPAD_BUTTON_RIGHT_THUMB, 13},
        {GLFW_GAMEPAD_BUTTON_GUIDE, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        GLFWgamepadstate pad = RestingPad();
        pad.buttons[c[0]] = GLFW_PRESS;
        KoJoyReading r;
        r.buttons[31] = true;  // a stale value from an earlier poll is cleared
        ko_input_MapGamepad(pad, r);
        EXPECT_EQ(HeldButtons(r), std::vector<int>{c[1]});
    }
}

TEST(GamepadMapping, SticksAreUpPositiveAndTriggersRestAtZero) {
    GLFWgamepadstate pad = RestingPad();
    pad.axes[GLFW_GAMEPAD_AXIS_LEFT_X] = 0.5f;
    pad.axes[GLFW_GAMEPAD_AXIS_LEFT_Y] = -1.0f;  // pushed up
    pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_X] = -0.25f;
    pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y] = 0.75f;  // pushed down
    pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = 1.0f;
    KoJoyReading r;
    ko_input_MapGamepad(pad, r);
    EXPECT_FLOAT_EQ(r.joyX[0], 0.5f);
    EXPECT_FLOAT_EQ(r.joyY[0], 1.0f);
    EXPECT_FLOAT_EQ(r.joyX[1], -0.25f);
    EXPECT_FLOAT_EQ(r.joyY[1], -0.75f);
    EXPECT_FLOAT_EQ(r.joyZ[0], 0.0f);
    EXPECT_FLOAT_EQ(r.joyZ[1], 1.0f);
}

// ---------------------------------------------------------------------------- raw joysticks

struct RawButtonCase {
    int buttonCount;  // buttons the device reports, before any hat
    int hatState;     // -1: the device has no hat
    int pressed;      // device button held, -1 for none
    int expect;       // the one game button that reads held
};

TEST(RawJoystickMapping, ButtonsMoveToTheGameLayout) {
    const RawButtonCase cases[] = {
        {12, -1, 0, 0},
        {12, -1, 11, 11},  // up to 12: as reported
        {16, -1, 7, 7},
        {16, -1, 12, 8},
        {16, -1, 15, 11},  // 16: last four to 8..11
        {16, -1, 8, 12},
        {16, -1, 11, 15},  //     and 8..11 behind them
        {14, -1, 10, 8},
        {14, -1, 13, 11},
        {14, -1, 8, 12},
        {14, -1, 9, 13},
        {32, -1, 28, 8},
        {32, -1, 27, 31},  // a full list
        {40, -1, 31, 11},  // reports beyond 32 are cut
        {12, GLFW_HAT_LEFT, -1, 8},
        {12, GLFW_HAT_UP, -1, 9},  // a hat is the d-pad
        {12, GLFW_HAT_RIGHT, -1, 10},
        {12, GLFW_HAT_DOWN, -1, 11},
        {12, GLFW_HAT_CENTERED, 8, 12},
        {4, GLFW_HAT_DOWN, -1, 7},  // few buttons: the hat sits at 4..7
        {30, GLFW_HAT_LEFT, -1, 8},
        {30, GLFW_HAT_CENTERED, 27, 31},  // room kept for the hat
    };
    for (const RawButtonCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.buttonCount << " buttons, hat " << c.hatState << ", held " << c.pressed);
        std::vector<unsigned char> buttons(c.buttonCount, GLFW_RELEASE);
        if (c.pressed >= 0) buttons[c.pressed] = GLFW_PRESS;
        unsigned char hat = static_cast<unsigned char>(c.hatState);
        float axes[2] = {0, 0};
        KoJoyReading r;
        ko_input_MapRawJoystick(axes, 2, buttons.data(), c.buttonCount, c.hatState >= 0 ? &hat : nullptr,
                                c.hatState >= 0 ? 1 : 0, r);
        EXPECT_EQ(HeldButtons(r), std::vector<int>{c.expect});
    }
}

TEST(RawJoystickMapping, ButtonsBeyondTheReportedOnesKeepTheirValues) {
    unsigned char buttons[10] = {GLFW_PRESS};
    KoJoyReading r;
    r.buttons[1] = true;
    r.buttons[20] = true;
    ko_input_MapRawJoystick(nullptr, 0, buttons, 10, nullptr, 0, r);
    EXPECT_EQ(HeldButtons(r), (std::vector<int>{0, 20}));
}

struct RawAxisCase {
    int axisCount;
    int buttonCount;
    float joyX1, joyY1, joyZ0;
};

TEST(RawJoystickMapping, AxesAreUpPositiveWithTwoPadFixes) {
    // Device axes 0..5 read 0.1 .. 0.6 (y axes down-positive as GLFW reports them).
    const float axes[6] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    const RawAxisCase cases[] = {
        {6, 12, -0.4f, 0.5f, 0.3f},   // plain: second stick on axes 3 and 4, odd ones negated
        {5, 14, 0.5f, 0.4f, 0.3f},    // 14 buttons, 5 axes: second stick is (a4, -a3)
        {6, 14, -0.4f, 0.5f, 0.3f},   // 14 buttons with 6 axes: no fix
        {4, 18, -0.4f, -0.3f, 0.3f},  // 18 buttons, 4 axes: second stick y is -z
        {2, 12, 0.0f, 0.0f, 0.0f},    // missing axes read 0
    };
    for (const RawAxisCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.axisCount << " axes, " << c.buttonCount << " buttons");
        std::vector<unsigned char> buttons(c.buttonCount, GLFW_RELEASE);
        KoJoyReading r;
        ko_input_MapRawJoystick(axes, c.axisCount, buttons.data(), c.buttonCount, nullptr, 0, r);
        EXPECT_FLOAT_EQ(r.joyX[0], 0.1f);
        EXPECT_FLOAT_EQ(r.joyY[0], -0.2f);
        EXPECT_FLOAT_EQ(r.joyX[1], c.joyX1);
        EXPECT_FLOAT_EQ(r.joyY[1], c.joyY1);
        EXPECT_FLOAT_EQ(r.joyZ[0], c.joyZ0);
    }
}
