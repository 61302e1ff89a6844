// Tests of the browser's translation tables: key codes agree with the desktop's table key for
// key, typed characters, mouse buttons, the standard gamepad layout and the pointer's way onto
// the canvas, all on plain data.
// Depends on: input/web_tables.h, input/glfw_tables.h (the desktop's table to agree with),
// GoogleTest.
#include "input/web_tables.h"

#include <gtest/gtest.h>

#include "input/glfw_tables.h"

// ---------------------------------------------------------------------------- keys

// Every key the desktop knows, with the key code a browser gives the same key: the two tables
// must agree on the framework's code and the control character, or a key would act differently
// in the browser.
TEST(WebKeyTable, AgreesWithTheDesktopKeyForKey) {
    struct Pair {
        int glfwKey;
        int keyCode;
    };
    const Pair pairs[] = {
        {GLFW_KEY_A, 65},          {GLFW_KEY_Z, 90},           {GLFW_KEY_0, 48},
        {GLFW_KEY_9, 57},          {GLFW_KEY_SPACE, 32},       {GLFW_KEY_APOSTROPHE, 222},
        {GLFW_KEY_COMMA, 188},     {GLFW_KEY_MINUS, 189},      {GLFW_KEY_PERIOD, 190},
        {GLFW_KEY_SLASH, 191},     {GLFW_KEY_SEMICOLON, 186},  {GLFW_KEY_EQUAL, 187},
        {GLFW_KEY_LEFT_BRACKET, 219}, {GLFW_KEY_BACKSLASH, 220}, {GLFW_KEY_RIGHT_BRACKET, 221},
        {GLFW_KEY_GRAVE_ACCENT, 192}, {GLFW_KEY_ESCAPE, 27},   {GLFW_KEY_ENTER, 13},
        {GLFW_KEY_TAB, 9},         {GLFW_KEY_BACKSPACE, 8},    {GLFW_KEY_INSERT, 45},
        {GLFW_KEY_DELETE, 46},     {GLFW_KEY_RIGHT, 39},       {GLFW_KEY_LEFT, 37},
        {GLFW_KEY_DOWN, 40},       {GLFW_KEY_UP, 38},          {GLFW_KEY_PAGE_UP, 33},
        {GLFW_KEY_PAGE_DOWN, 34},  {GLFW_KEY_HOME, 36},        {GLFW_KEY_END, 35},
        {GLFW_KEY_F1, 112},        {GLFW_KEY_F2, 113},         {GLFW_KEY_F3, 114},
        {GLFW_KEY_F11, 122},       {GLFW_KEY_F12, 123},        {GLFW_KEY_F13, 124},
        {GLFW_KEY_KP_0, 96},       {GLFW_KEY_KP_9, 105},       {GLFW_KEY_KP_DECIMAL, 110},
        {GLFW_KEY_KP_DIVIDE, 111}, {GLFW_KEY_KP_MULTIPLY, 106}, {GLFW_KEY_KP_SUBTRACT, 109},
        {GLFW_KEY_KP_ADD, 107},    {GLFW_KEY_LEFT_SHIFT, 16},  {GLFW_KEY_LEFT_CONTROL, 17},
        {GLFW_KEY_LEFT_ALT, 18},   {GLFW_KEY_CAPS_LOCK, 20},   {GLFW_KEY_PAUSE, 19},
        {GLFW_KEY_LEFT_SUPER, 91}, {GLFW_KEY_MENU, 93},        {GLFW_KEY_NUM_LOCK, 144},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.keyCode);
        int desktop = ko_input_GlfwTransKey(p.glfwKey);
        int web = ko_input_WebTransKey(p.keyCode, kWebKeyStandard);
        EXPECT_EQ(web, desktop);
        EXPECT_EQ(ko_input_WebKeyToChar(web), ko_input_KeyToChar(desktop));
    }
}

// Keys a browser numbers its own way, and keypad Enter, which shares Enter's code and is ignored
// as on the desktop.
TEST(WebKeyTable, OtherNumberingsAndKeypadEnter) {
    EXPECT_EQ(ko_input_WebTransKey(59, kWebKeyStandard), 186);
    EXPECT_EQ(ko_input_WebTransKey(61, kWebKeyStandard), 187);
    EXPECT_EQ(ko_input_WebTransKey(173, kWebKeyStandard), 189);
    EXPECT_EQ(ko_input_WebTransKey(13, kWebKeyNumpad), 0);
    EXPECT_EQ(ko_input_WebTransKey(13, kWebKeyStandard), 13);
    EXPECT_EQ(ko_input_WebTransKey(0, kWebKeyStandard), 0);
}

TEST(WebKeyTable, TypedCharacters) {
    struct Case {
        const char* key;
        bool control;
        int typed;
    };
    const Case cases[] = {
        {"a", false, 'a'},     {"A", false, 'A'},       {" ", false, ' '},
        {"\xC3\xA9", false, 0xE9},  // é
        {"\xE2\x82\xAC", false, 0x20AC},  // €
        {"\xF0\x9F\x99\x82", false, 0x1F642},
        {"Enter", false, 0},   {"ArrowLeft", false, 0}, {"Dead", false, 0},
        {"a", true, 0},        {"", false, 0},          {"\x7F", false, 0},
        {"\xC3", false, 0},  // a cut sequence
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ko_input_WebTypedChar(c.key, c.control, false, false), c.typed);
    }
    EXPECT_EQ(ko_input_WebTypedChar("a", false, true, false), 0);
    EXPECT_EQ(ko_input_WebTypedChar("a", false, false, true), 0);
    EXPECT_EQ(ko_input_WebTypedChar(nullptr, false, false, false), 0);
}

TEST(WebMouse, ButtonsInTheFrameworksOrder) {
    EXPECT_EQ(ko_input_WebMouseButton(0), 0);  // left
    EXPECT_EQ(ko_input_WebMouseButton(1), 2);  // middle
    EXPECT_EQ(ko_input_WebMouseButton(2), 1);  // right
    EXPECT_EQ(ko_input_WebMouseButton(3), -1);
    EXPECT_EQ(ko_input_WebMouseButton(-1), -1);
}

// ---------------------------------------------------------------------------- gamepads

namespace {

KoWebPad StandardPad() {
    KoWebPad pad;
    pad.standard = true;
    pad.buttonCount = 17;
    pad.axisCount = 4;
    return pad;
}

std::vector<int> HeldButtons(const KoJoyReading& r) {
    std::vector<int> held;
    for (int i = 0; i < 32; ++i) {
        if (r.buttons[i]) held.push_back(i);
    }
    return held;
}

}  // namespace

// Each button of the standard layout lands on the game's button of the same meaning; the d-pad
// in particular on 8..11 (left, up, right, down), where the raw-joystick rule would not put it.
TEST(WebPad, StandardButtonsTakeTheGamesLayout) {
    struct Case {
        int standardButton;
        int gameButton;
    };
    const Case cases[] = {
        {0, 0},  {1, 1},  {2, 2},  {3, 3},  {4, 4},   {5, 5},   {8, 6},  {9, 7},
        {14, 8}, {12, 9}, {15, 10}, {13, 11}, {10, 12}, {11, 13}, {16, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standardButton);
        KoWebPad pad = StandardPad();
        pad.pressed[c.standardButton] = true;
        KoJoyReading r;
        r.buttons[20] = true;  // a stale entry beyond the layout is cleared
        ko_input_MapWebPad(pad, r);
        EXPECT_EQ(HeldButtons(r), std::vector<int>{c.gameButton});
    }
}

TEST(WebPad, StandardSticksTurnUpPositiveAndTriggersPull) {
    KoWebPad pad = StandardPad();
    pad.axes[0] = 0.5f;
    pad.axes[1] = -1.0f;  // left stick pushed up
    pad.axes[2] = -0.25f;
    pad.axes[3] = 0.75f;
    pad.value[6] = 0.4f;
    pad.value[7] = 1.0f;
    pad.pressed[7] = true;  // a pulled trigger is no game button
    KoJoyReading r;
    ko_input_MapWebPad(pad, r);
    EXPECT_FLOAT_EQ(r.joyX[0], 0.5f);
    EXPECT_FLOAT_EQ(r.joyY[0], 1.0f);
    EXPECT_FLOAT_EQ(r.joyX[1], -0.25f);
    EXPECT_FLOAT_EQ(r.joyY[1], -0.75f);
    EXPECT_FLOAT_EQ(r.joyZ[0], 0.4f);
    EXPECT_FLOAT_EQ(r.joyZ[1], 1.0f);
    EXPECT_TRUE(HeldButtons(r).empty());
}

// A pad with fewer buttons and axes than the layout reads the missing ones as released.
TEST(WebPad, ShortStandardPadReadsMissingEntriesAsRest) {
    KoWebPad pad = StandardPad();
    pad.buttonCount = 4;
    pad.axisCount = 2;
    pad.pressed[12] = true;  // beyond the count: not reported by the browser
    pad.axes[3] = 1.0f;
    KoJoyReading r;
    ko_input_MapWebPad(pad, r);
    EXPECT_TRUE(HeldButtons(r).empty());
    EXPECT_FLOAT_EQ(r.joyY[1], 0.0f);
}

TEST(WebPad, OtherPadsAreReadInTheirOwnOrder) {
    KoWebPad pad;
    pad.buttonCount = 12;
    pad.pressed[3] = true;
    pad.pressed[11] = true;
    pad.axisCount = 6;
    for (int i = 0; i < 6; ++i) pad.axes[i] = 0.1f * (i + 1);
    KoJoyReading r;
    ko_input_MapWebPad(pad, r);
    EXPECT_EQ(HeldButtons(r), (std::vector<int>{3, 11}));
    EXPECT_FLOAT_EQ(r.joyX[0], 0.1f);
    EXPECT_FLOAT_EQ(r.joyY[0], -0.2f);
    // Every odd axis turned up-positive, as the desktop reads a raw joystick.
    EXPECT_FLOAT_EQ(r.joyZ[0], 0.3f);
    EXPECT_FLOAT_EQ(r.joyX[1], -0.4f);
    EXPECT_FLOAT_EQ(r.joyY[1], 0.5f);
    EXPECT_FLOAT_EQ(r.joyZ[1], -0.6f);
}

// ---------------------------------------------------------------------------- pointer

// The canvas laid out at 960 x 720 page pixels with a 1920 x 1440 buffer (a screen of two device
// pixels per page pixel): the pointer lands on buffer pixels, as the desktop's cursor does on
// framebuffer pixels.
TEST(WebPointer, LandsOnBufferPixelsAsTheDesktopsCursorDoes) {
    KoCanvasPoint p = ko_input_WebPointerToPixels(480, 360, 960, 720, 1920, 1440);
    EXPECT_FLOAT_EQ(p.x, 960);
    EXPECT_FLOAT_EQ(p.y, 720);
    EXPECT_FLOAT_EQ(p.x, ko_input_CursorToPixels(480, 960, 1920));
    KoCanvasPoint unlaid = ko_input_WebPointerToPixels(12, 34, 0, 0, 640, 480);
    EXPECT_FLOAT_EQ(unlaid.x, 12);
    EXPECT_FLOAT_EQ(unlaid.y, 34);
}
