// Player controls: whether a logical action is pressed on the keyboard, a joystick or in the
// game's own control slots (fed by the iCade character stream, the on-screen pad and the back
// key); the touch helpers of the menus; the tilt reading and the analogue display values.
// Depends on: game/myapp.h, game/globals.h, game/ids.h (actions, control and settings slots,
// images), input/input_device.h (keys, characters, sticks, accelerometer).
//
// Sections: tables | p_PlayKey | iCade | touch helpers | on-screen pad and tilt | analogue
#include "game/myapp.h"

#include <cmath>
#include <cstdlib>

#include "game/globals.h"
#include "game/ids.h"
#include "input/input_device.h"

using namespace ids;

// ================================================================ tables

namespace {

const int kKeyUp = 38, kKeyLeft = 37, kKeyRight = 39, kKeyDown = 40;
const int kKeySpace = 32, kKeyEnter = 13, kKeyShift = 16, kKeyControl = 17;
const int kKeyEscape = 27, kKeyDelete = 46, kKeyBackspace = 8, kKeyBackQuote = 192;
const int kNone = 0;
const float kStickThreshold = 0.4f;

// Joystick buttons as the framework numbers them; joystick j's button b is key code
// kJoyKeyBase + kJoyKeyStride * j + b, and no code from kJoyKeyEnd on is ever down.
enum JoyButton {
    kJoyNone = -1,
    kJoyA = 0,
    kJoyB = 1,
    kJoyX = 2,
    kJoyY = 3,
    kJoyLB = 4,
    kJoyRB = 5,
    kJoyBack = 6,
    kJoyStart = 7,
    kJoyPadLeft = 8,
    kJoyPadUp = 9,
    kJoyPadRight = 10,
    kJoyPadDown = 11,
    kJoyMenu = 14,
};
const int kJoyKeyBase = 256, kJoyKeyStride = 32, kJoyKeyEnd = 512;
const int kJoysticks = 4;  // joystick states the input device keeps

enum Stick { kNoStick, kStickUp, kStickLeft, kStickRight, kStickDown };

struct ActionKeys {
    int action;
    int keys[4];       // keyboard, iCade off
    int iCadeKeys[3];  // keyboard, iCade on (letters belong to the iCade stream then)
    int buttons[3];    // joystick buttons
    Stick stick;       // joystick first stick, when analog is asked for and iCade is off
};

const ActionKeys kActionKeys[] = {
    {kUp, {kKeyUp, 'W'}, {kKeyUp}, {kJoyPadUp, kJoyNone, kJoyNone}, kStickUp},
    {kLeft, {kKeyLeft, 'A'}, {kKeyLeft}, {kJoyPadLeft, kJoyNone, kJoyNone}, kStickLeft},
    {kRight, {kKeyRight, 'D'}, {kKeyRight}, {kJoyPadRight, kJoyNone, kJoyNone}, kStickRight},
    {kDown, {kKeyDown, 'S'}, {kKeyDown}, {kJoyPadDown, kJoyNone, kJoyNone}, kStickDown},
    {kA, {'Z', 'J', kKeySpace, kKeyEnter}, {kKeySpace, kKeyEnter}, {kJoyA, kJoyNone, kJoyNone}, kNoStick},
    {kB, {'X', 'K', kKeyControl}, {kKeyControl}, {kJoyB, kJoyNone, kJoyNone}, kNoStick},
    {kX, {'C', 'L', kKeyShift}, {kKeyShift}, {kJoyX, kJoyNone, kJoyNone}, kNoStick},
    {kY, {'V', 'I'}, {kNone}, {kJoyY, kJoyNone, kJoyNone}, kNoStick},
    {kLB, {'B', 'U'}, {kNone}, {kJoyLB, kJoyNone, kJoyNone}, kNoStick},
    {kRB, {'N', 'O'}, {kNone}, {kJoyRB, kJoyNone, kJoyNone}, kNoStick},
    {kBack,
     {kKeyEscape, kKeyBackQuote, kKeyDelete, kKeyBackspace},
     {kKeyEscape, kKeyDelete, kKeyBackspace},
     {kJoyBack, kJoyStart, kJoyMenu},
     kNoStick},
};

const int kBackSlots[] = {kICadeO, kICadeL, kSlotBackKey};

// iCade: each character presses (the slot holds 2) or releases (0) one control slot.
struct ICadeChar {
    char press;
    char release;
    int slot;
};

const ICadeChar kICadeChars[] = {
    {'W', 'E', kUp}, {'X', 'Z', kDown}, {'A', 'Q', kLeft}, {'D', 'C', kRight},
    {'Y', 'T', kY},  {'U', 'F', kLB},   {'I', 'M', kRB},   {'O', 'G', kICadeO},
    {'H', 'R', kA},  {'J', 'N', kB},    {'K', 'P', kX},    {'L', 'V', kICadeL},
};

const ActionKeys* FindAction(int action) {
    for (const ActionKeys& row : kActionKeys) {
        if (row.action == action) return &row;
    }
    return nullptr;
}

// A key counts while it is down, and in the update after it was pressed even if it is already up
// again: a tap shorter than one update (or a press and release that arrive in the same poll
// after a stalled frame) would otherwise never be seen.
bool KeyPressed(int key) {
    return ko_input_KeyDown(key) || ko_input_KeyHit(key) > 0;
}

bool AnyKeyPressed(const int* keys, int count) {
    for (int i = 0; i < count; ++i) {
        if (keys[i] != kNone && KeyPressed(keys[i])) return true;
    }
    return false;
}

bool StickPressed(Stick stick, int unit) {
    if (unit < 0 || unit >= kJoysticks) return false;
    float x = ko_input_JoyX(0, unit), y = ko_input_JoyY(0, unit);
    switch (stick) {
        case kStickUp:
            return y > kStickThreshold;
        case kStickLeft:
            return x < -kStickThreshold;
        case kStickRight:
            return x > kStickThreshold;
        case kStickDown:
            return y < -kStickThreshold;
        default:
            return false;
    }
}

int UpperCase(int ch) {
    return (ch >= 'a' && ch <= 'z') ? ch - 32 : ch;
}

}  // namespace

// ================================================================ p_PlayKey

int c_MyApp::p_PlayKey(int action, int analog, int joy) {
    if (joy < -1) return 0;
    const ActionKeys* row = FindAction(action);
    if (row == nullptr) return 0;
    bool ouyaBack = action == kBack && isOuya == 1 && iCadeControls == 0;
    if (!ouyaBack) {
        if (iCadeControls == 1 ? AnyKeyPressed(row->iCadeKeys, 3) : AnyKeyPressed(row->keys, 4)) return 1;
        if (joy >= 0) {
            for (int b : row->buttons) {
                int code = kJoyKeyBase + kJoyKeyStride * joy + b;
                if (b >= 0 && code < kJoyKeyEnd && KeyPressed(code)) return 1;
            }
            if (analog == 1 && iCadeControls == 0 && StickPressed(row->stick, joy)) return 1;
        }
    }
    if (action != kBack) return m_Controls[action];
    if (ouyaBack) return m_Controls[kSlotBackKey];
    for (int slot : kBackSlots) {
        if (m_Controls[slot] != 0) return m_Controls[slot];
    }
    return 0;
}

int c_MyApp::p_PlayKeyAll(int action, int analog) {
    int sum = 0;
    for (int j = 0; j < kJoysticks; ++j) sum += p_PlayKey(action, analog, j);
    return sum;
}

// ================================================================ iCade

int c_MyApp::p_iCade(int on) {
    if (on == 1) {
        ko_input_EnableKeyboard();
        iCadeControls = 1;
        while (ko_input_GetChar() != 0) {
        }
    } else {
        ko_input_DisableKeyboard();
        iCadeControls = 0;
        for (int i = 0; i < kSlotBackKey; ++i) m_Controls[i] = 0;
    }
    return 0;
}

int c_MyApp::p_ReadICade() {
    for (int ch = ko_input_GetChar(); ch != 0; ch = ko_input_GetChar()) {
        int up = UpperCase(ch);
        for (const ICadeChar& row : kICadeChars) {
            if (up == row.press) m_Controls[row.slot] = 2;
            if (up == row.release) m_Controls[row.slot] = 0;
        }
    }
    return 0;
}

// ================================================================ touch helpers

namespace {

bool StrictlyInside(int px, int py, float left, float top, float right, float bottom) {
    return px > left && px < right && py > top && py < bottom;
}

}  // namespace

int c_MyApp::p_Button(int image, float x, float y, int frame) {
    p_DrawImg(image, x, y, static_cast<float>(frame));
    if (m_MouseDown <= 0 || image < 0 || image >= kImageSlots) return 0;
    float hw = m_ImgSize[3 * image] * 0.5f * m_ResInv * m_SizeX;
    float hh = m_ImgSize[3 * image + 1] * 0.5f * m_ResInv * m_SizeY;
    for (int i = 0; i < 10; ++i) {
        if (StrictlyInside(m_TouchX[i], m_TouchY[i], x - hw, y - hh, x + hw, y + hh)) return 1;
    }
    return 0;
}

int c_MyApp::p_Button(float x, float y, int frame) {
    return p_Button(kImgIcons, x, y, frame);
}

int c_MyApp::p_Button0(int image, float x, float y, int frame) {
    p_DrawImg(image, x, y, static_cast<float>(frame));
    if (m_MouseDown <= 0 || image < 0 || image >= kImageSlots) return 0;
    float hw = m_ImgSize[3 * image] * 0.5f * m_ResInv * m_SizeX;
    float hh = m_ImgSize[3 * image + 1] * 0.5f * m_ResInv * m_SizeY;
    return StrictlyInside(m_TouchX[0], m_TouchY[0], x - hw, y - hh, x + hw, y + hh) ? 1 : 0;
}

// The touch area reaches 12 pixels past the right and bottom edges but only 6 past the others.
int c_MyApp::p_Touch(float x, float y, float w, float h) {
    p_Rect(x, y, w, h);
    for (int i = 0; i < 10; ++i) {
        if (m_TouchDown[i] && StrictlyInside(m_TouchX[i], m_TouchY[i], x - 6, y - 6, x + w + 12, y + h + 12))
            return 1;
    }
    return 0;
}

int c_MyApp::p_MouseIn_Centered(float cx, float cy, float w, float h) {
    for (int i = 0; i < 10; ++i) {
        if (m_TouchDown[i] &&
            StrictlyInside(m_TouchX[i], m_TouchY[i], cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2))
            return 1;
    }
    return 0;
}

// ================================================================ on-screen pad and tilt

namespace {

int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

struct PadButton {
    int frame;
    float dx, dy;  // offset from the centre in units of 32 x pad scale
    int slot;
};

const PadButton kPadButtons[] = {
    {4, -1, 0, kLeft},
    {1, 0, -1, kUp},
    {9, 0, 1, kDown},
    {6, 1, 0, kRight},
};

}  // namespace

int c_MyApp::p_OnScreenPad() {
    int w = static_cast<int>(jscrw), h = static_cast<int>(jscrh);
    m_Settings[kSetPadX] = Clamp(m_Settings[kSetPadX], 32, w - 32);
    m_Settings[kSetPadBottom] = Clamp(m_Settings[kSetPadBottom], 32, h - 32);
    m_Settings[kSetPadSize] = Clamp(m_Settings[kSetPadSize], 8, 25);
    m_PadX = m_Settings[kSetPadX];
    m_PadY = h - m_Settings[kSetPadBottom];
    m_PadScale = m_Settings[kSetPadSize] / 10.0f;

    p_SetRot(0);
    p_SetCol(255, 255, 255, 0.6f);
    m_Blend = 1;
    p_SetSize(m_PadScale);
    float d = 32 * m_PadScale;
    for (const PadButton& b : kPadButtons) {
        if (p_Button(kImgPad, m_PadX + b.dx * d, m_PadY + b.dy * d, b.frame) && m_Paused == 0)
            m_Controls[b.slot] = 1;
    }
    p_DrawImg(kImgPad, static_cast<float>(m_PadX), static_cast<float>(m_PadY), 5);

    // While paused the pad can be dragged by one finger and resized by pinching with two.
    if (m_Paused) {
        p_SetSize(3.0f);
        if (p_Button0(kImgPad, static_cast<float>(m_PadX), static_cast<float>(m_PadY), 0) &&
            !m_TouchDown[1]) {
            m_Settings[kSetPadX] = m_TouchX[0];
            m_Settings[kSetPadBottom] = h - m_TouchY[0];
        }
        if (m_TouchDown[0] && m_TouchDown[1]) {
            m_Pinch = -std::abs(m_TouchX[0] - m_TouchX[1]) / 16;
            if (m_PinchOn) m_Settings[kSetPadSize] += m_PinchLast - m_Pinch;
            m_PinchLast = m_Pinch;
            m_PinchOn = 1;
        }
        if (!m_TouchDown[1]) m_Pinch = m_PinchOn = 0;
    }
    p_SetSize(1.5f * m_PadScale);
    return 0;
}

int c_MyApp::p_TiltControls() {
    float ax = ko_input_AccelX(), ay = ko_input_AccelY();
    m_TiltX = -(m_AccelCalX - ax);
    m_TiltY = -(m_AccelCalY - ay);
    m_TiltSmoothX += (m_TiltX - m_TiltSmoothX) * 0.25f;
    if (std::fabs(m_TiltSmoothX - m_TiltX) < 0.005f) m_TiltSmoothX = m_TiltX;
    m_TiltSmoothY += (m_TiltY - m_TiltSmoothY) * 0.25f;
    if (std::fabs(m_TiltSmoothY - m_TiltY) < 0.005f) m_TiltSmoothY = m_TiltY;

    float h = jscrh;
    p_SetSize(1.5f);
    p_SetCol(255, 255, 255, 0.8f);
    if (p_Button(kImgIcons, 24, h - 24, 7)) {
        m_AccelCalX = ax;
        m_AccelCalY = ay;
    }
    p_SetCol(100, 255, 100, 0.6f);
    p_Oval(24 + 20 * m_TiltSmoothX, h - 24 + 20 * m_TiltSmoothY, 4, 4);
    return 0;
}

// ================================================================ analogue

namespace {

// One axis of the key ramp: held keys push it by 0.15 a frame, released it settles by 0.2.
float RampAxis(float v, bool minus, bool plus) {
    if (minus) v -= 0.15f;
    if (plus) v += 0.15f;
    if (!minus && !plus) {
        if (v > 0) v = v > 0.2f ? v - 0.2f : 0.0f;
        if (v < 0) v = v < -0.2f ? v + 0.2f : 0.0f;
    }
    return v;
}

float Clamp1(float v) {
    return v < -1 ? -1 : (v > 1 ? 1 : v);
}

int CreepToward(int anchor, int target) {
    if (target - anchor > 64) return anchor + 4;
    if (anchor - target > 64) return anchor - 4;
    return anchor;
}

}  // namespace

int c_MyApp::p_AnalogueControl() {
    m_AnalogX = m_AnalogY = 0;
    if (m_MouseDown == 0) {
        m_StickAnchorX = -1;
    } else if (m_StickAnchorX < 0) {
        m_StickAnchorX = m_MouseX;
        m_StickAnchorY = m_MouseY;
    } else {
        m_AnalogX = (m_MouseX - m_StickAnchorX) / 72.0f;
        m_AnalogY = (m_MouseY - m_StickAnchorY) / 72.0f;
        if (std::fabs(m_AnalogX) < 0.1f) m_AnalogX = 0;
        if (std::fabs(m_AnalogY) < 0.1f) m_AnalogY = 0;
        m_StickAnchorX = CreepToward(m_StickAnchorX, m_MouseX);
        m_StickAnchorY = CreepToward(m_StickAnchorY, m_MouseY);
    }
    if (m_MouseDown > 0) {
        p_SetCol(0, 100, 250, 0.25f);
        p_Oval(static_cast<float>(m_StickAnchorX), static_cast<float>(m_StickAnchorY), 12, 12);
        p_Oval(static_cast<float>(m_MouseX), static_cast<float>(m_MouseY), 8, 8);
    }
    float jx = ko_input_JoyX(0, 0), jy = ko_input_JoyY(0, 0);
    if (std::fabs(jx) > 0.2f || std::fabs(jy) > 0.2f) {
        m_AnalogX = jx;
        m_AnalogY = -jy;
    }
    m_DigY = RampAxis(m_DigY, p_PlayKey(kUp, 0, 0) != 0, p_PlayKey(kDown, 0, 0) != 0);
    m_DigX = RampAxis(m_DigX, p_PlayKey(kLeft, 0, 0) != 0, p_PlayKey(kRight, 0, 0) != 0);
    if (m_DigY != 0) m_AnalogY = m_DigY;
    if (m_DigX != 0) m_AnalogX = m_DigX;
    m_AnalogX = Clamp1(m_AnalogX);
    m_AnalogY = Clamp1(m_AnalogY);
    m_DigX = Clamp1(m_DigX);
    m_DigY = Clamp1(m_DigY);
    if ((std::fabs(m_AnalogX) > 0.05f || std::fabs(m_AnalogY) > 0.05f) && DebugMode == 1) {
        float w = jscrw, h = jscrh;
        p_SetCol(0, 180, 250, 0.5f);
        p_Oval(w - 64, h - 64, 12, 12);
        p_Oval(w - 64 + 52 * m_AnalogX, h - 64 + 52 * m_AnalogY, 8, 8);
    }
    return 0;
}
