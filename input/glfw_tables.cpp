// Translation tables from GLFW 3's numbers to the framework's (keys, control characters,
// gamepads, raw joysticks). No GLFW call is made here.
// Depends on: input/glfw_tables.h.
//
// Sections: keys, control characters and the cursor; gamepads; raw joysticks.
#include "input/glfw_tables.h"

#include <algorithm>

// ============================================================================ keys, characters, cursor

namespace {

struct KeyRow {
    int glfwKey;
    int code;     // framework key code
    int control;  // control character the key types, 0 for none
};

// Every key the game knows besides letters and digits (those keep their own codes). Keys not
// listed are ignored: F13 and above, the Alt, system and Menu keys, the locks, Pause, Print
// Screen, keypad Enter and Equal, and the two non-US keys.
const KeyRow kKeyTable[] = {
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
    {GLFW_KEY_INSERT, 45, 65536 + 45},
    {GLFW_KEY_DELETE, 46, 127},
    {GLFW_KEY_RIGHT, 39, 65536 + 39},
    {GLFW_KEY_LEFT, 37, 65536 + 37},
    {GLFW_KEY_DOWN, 40, 65536 + 40},
    {GLFW_KEY_UP, 38, 65536 + 38},
    {GLFW_KEY_PAGE_UP, 33, 65536 + 33},
    {GLFW_KEY_PAGE_DOWN, 34, 65536 + 34},
    {GLFW_KEY_HOME, 36, 65536 + 36},
    {GLFW_KEY_END, 35, 65536 + 35},
    {GLFW_KEY_F1, 112, 0},
    {GLFW_KEY_F2, 113, 0},
    {GLFW_KEY_F3, 114, 0},
    {GLFW_KEY_F4, 115, 0},
    {GLFW_KEY_F5, 116, 0},
    {GLFW_KEY_F6, 117, 0},
    {GLFW_KEY_F7, 118, 0},
    {GLFW_KEY_F8, 119, 0},
    {GLFW_KEY_F9, 120, 0},
    {GLFW_KEY_F10, 121, 0},
    {GLFW_KEY_F11, 122, 0},
    {GLFW_KEY_F12, 123, 0},
    {GLFW_KEY_KP_0, 96, 0},
    {GLFW_KEY_KP_1, 97, 0},
    {GLFW_KEY_KP_2, 98, 0},
    {GLFW_KEY_KP_3, 99, 0},
    {GLFW_KEY_KP_4, 100, 0},
    {GLFW_KEY_KP_5, 101, 0},
    {GLFW_KEY_KP_6, 102, 0},
    {GLFW_KEY_KP_7, 103, 0},
    {GLFW_KEY_KP_8, 104, 0},
    {GLFW_KEY_KP_9, 105, 0},
    {GLFW_KEY_KP_DECIMAL, 110, 0},
    {GLFW_KEY_KP_DIVIDE, 111, 0},
    {GLFW_KEY_KP_MULTIPLY, 106, 0},
    {GLFW_KEY_KP_SUBTRACT, 109, 0},
    {GLFW_KEY_KP_ADD, 107, 0},
    {GLFW_KEY_LEFT_SHIFT, 16, 0},
    {GLFW_KEY_RIGHT_SHIFT, 16, 0},
    {GLFW_KEY_LEFT_CONTROL, 17, 0},
    {GLFW_KEY_RIGHT_CONTROL, 17, 0},
};

bool IsLetterOrDigit(int glfwKey) {
    return (glfwKey >= GLFW_KEY_0 && glfwKey <= GLFW_KEY_9) ||
           (glfwKey >= GLFW_KEY_A && glfwKey <= GLFW_KEY_Z);
}

}  // namespace

int ko_input_GlfwTransKey(int glfwKey) {
    if (IsLetterOrDigit(glfwKey)) return glfwKey;
    for (const KeyRow& row : kKeyTable) {
        if (row.glfwKey == glfwKey) return row.code;
    }
    return 0;
}

int ko_input_KeyToChar(int key) {
    if (key <= 0) return 0;
    for (const KeyRow& row : kKeyTable) {
        if (row.code == key) return row.control;
    }
    return 0;
}

double ko_input_CursorToPixels(double coord, int windowSize, int framebufferSize) {
    if (windowSize <= 0) return coord;
    return coord * framebufferSize / windowSize;
}

// ============================================================================ gamepads

namespace {

// Game button <- GLFW gamepad button.
const int kGamepadButtons[][2] = {
    {0, GLFW_GAMEPAD_BUTTON_A},           {1, GLFW_GAMEPAD_BUTTON_B},
    {2, GLFW_GAMEPAD_BUTTON_X},           {3, GLFW_GAMEPAD_BUTTON_Y},
    {4, GLFW_GAMEPAD_BUTTON_LEFT_BUMPER}, {5, GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER},
    {6, GLFW_GAMEPAD_BUTTON_BACK},        {7, GLFW_GAMEPAD_BUTTON_START},
    {8, GLFW_GAMEPAD_BUTTON_DPAD_LEFT},   {9, GLFW_GAMEPAD_BUTTON_DPAD_UP},
    {10, GLFW_GAMEPAD_BUTTON_DPAD_RIGHT}, {11, GLFW_GAMEPAD_BUTTON_DPAD_DOWN},
    {12, GLFW_GAMEPAD_BUTTON_LEFT_THUMB}, {13, GLFW_GAMEPAD_BUTTON_RIGHT_THUMB},
    {14, GLFW_GAMEPAD_BUTTON_GUIDE},
};

// GLFW reports a released trigger as -1 and a full pull as 1; the game's triggers rest at 0.
float TriggerPull(float axis) {
    return (axis + 1.0f) * 0.5f;
}

}  // namespace

void ko_input_MapGamepad(const GLFWgamepadstate& pad, KoJoyReading& out) {
    for (bool& b : out.buttons) b = false;
    for (const auto& row : kGamepadButtons) out.buttons[row[0]] = pad.buttons[row[1]] == GLFW_PRESS;
    // GLFW's sticks are down-positive; the game reads up as positive y.
    out.joyX[0] = pad.axes[GLFW_GAMEPAD_AXIS_LEFT_X];
    out.joyY[0] = -pad.axes[GLFW_GAMEPAD_AXIS_LEFT_Y];
    out.joyX[1] = pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_X];
    out.joyY[1] = -pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y];
    out.joyZ[0] = TriggerPull(pad.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER]);
    out.joyZ[1] = TriggerPull(pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER]);
}

// ============================================================================ raw joysticks

namespace {

const int kMaxAxes = 6;
const int kMaxButtons = 32;

// The first hat joins the end of the button list as left, up, right, down, so that the
// remapping below moves it to the d-pad buttons 8..11.
const int kHatOrder[4] = {GLFW_HAT_LEFT, GLFW_HAT_UP, GLFW_HAT_RIGHT, GLFW_HAT_DOWN};

// Axes as the game reads them: at most six, every odd one (the y axes) turned up-positive.
int GatherAxes(const float* axes, int axisCount, float a[kMaxAxes]) {
    int na = axes ? std::clamp(axisCount, 0, kMaxAxes) : 0;
    for (int i = 0; i < kMaxAxes; ++i) a[i] = 0;
    for (int i = 0; i < na; ++i) a[i] = (i % 2 == 1) ? -axes[i] : axes[i];
    return na;
}

// Buttons then the first hat's four directions; room is kept for the hat so it always lands last.
int GatherButtons(const unsigned char* buttons, int buttonCount, const unsigned char* hats, int hatCount,
                  bool s[kMaxButtons]) {
    bool hasHat = hatCount > 0 && hats != nullptr;
    int room = hasHat ? kMaxButtons - 4 : kMaxButtons;
    int n = buttons ? std::clamp(buttonCount, 0, room) : 0;
    for (int i = 0; i < kMaxButtons; ++i) s[i] = false;
    for (int i = 0; i < n; ++i) s[i] = buttons[i] == GLFW_PRESS;
    if (hasHat) {
        for (int dir : kHatOrder) s[n++] = (hats[0] & dir) != 0;
    }
    return n;
}

// Pads with 13 or more buttons carry their d-pad last: move the last four to 8..11 and the
// buttons that were at 8 onwards up behind them.
void PlaceButtons(const bool s[kMaxButtons], int nb, bool buttons[kMaxButtons]) {
    if (nb <= 12) {
        for (int i = 0; i < nb; ++i) buttons[i] = s[i];
        return;
    }
    for (int i = 0; i < 8; ++i) buttons[i] = s[i];
    for (int i = 0; i < 4; ++i) buttons[8 + i] = s[nb - 4 + i];
    for (int i = 12; i < nb; ++i) buttons[i] = s[i - 4];
}

}  // namespace

void ko_input_MapRawJoystick(const float* axes, int axisCount, const unsigned char* buttons, int buttonCount,
                             const unsigned char* hats, int hatCount, KoJoyReading& out) {
    float a[kMaxAxes];
    int na = GatherAxes(axes, axisCount, a);
    out.joyX[0] = a[0];
    out.joyY[0] = a[1];
    out.joyZ[0] = a[2];
    out.joyX[1] = a[3];
    out.joyY[1] = a[4];
    out.joyZ[1] = a[5];

    bool s[kMaxButtons];
    int nb = GatherButtons(buttons, buttonCount, hats, hatCount, s);
    PlaceButtons(s, nb, out.buttons);

    // Two pad layouts whose second stick sits on other axes.
    if (nb == 14 && na == 5) {
        out.joyX[1] = a[4];
        out.joyY[1] = -a[3];
    } else if (nb == 18 && na == 4) {
        out.joyY[1] = -out.joyZ[0];
    }
}
