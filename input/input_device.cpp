// The framework's input device and the ko_input_* functions.
// Depends on: input/input_device.h, port/port.h (the device's port, the event codes).
//
// Sections: key numbering; c_JoyState; c_InputDevice events; update bracket; readers;
// module functions.
#include "input/input_device.h"

// ============================================================================ key numbering

namespace {

const int kKeyCount = 512;      // valid codes are 1..511
const int kHitQueueSize = 33;   // distinct hits counted per update
const int kCharQueueSize = 32;  // characters kept per update
const int kTouchCount = 32;
const int kJoyUnits = 4;
const int kJoyButtons = 32;
const int kMouseLeft = 1;
const int kFirstTouch = 384;
const int kFirstJoyButton = 256;

bool IsKey(int key) {
    return key >= 1 && key < kKeyCount;
}
bool IsTouch(int index) {
    return index >= 0 && index < kTouchCount;
}
bool IsJoyUnit(int unit) {
    return unit >= 0 && unit < kJoyUnits;
}
int JoyKey(int unit, int button) {
    return kFirstJoyButton + kJoyButtons * unit + button;
}

// Key code `base + offset` (mouse button n is key 1 + n, finger n key 384 + n), 0 when that is
// no valid code; computed without overflow for any offset.
int KeyAt(int base, int offset) {
    if (offset < 1 - base || offset >= kKeyCount - base) return 0;
    return base + offset;
}

// The left mouse button and the first touch press and release together.
int MirrorOf(int key) {
    if (key == kMouseLeft) return kFirstTouch;
    if (key == kFirstTouch) return kMouseLeft;
    return 0;
}

}  // namespace

// ============================================================================ c_JoyState

c_JoyState* c_JoyState::m_new() {
    gc_assign(m_joyX, Array<float>(2));
    gc_assign(m_joyY, Array<float>(2));
    gc_assign(m_joyZ, Array<float>(2));
    gc_assign(m_buttons, Array<bool>(kJoyButtons));
    return this;
}

void c_JoyState::mark() {
    gc_mark_q(m_joyX);
    gc_mark_q(m_joyY);
    gc_mark_q(m_joyZ);
    gc_mark_q(m_buttons);
}

// ============================================================================ c_InputDevice events

c_InputDevice* c_InputDevice::m_new() {
    gc_assign(m_joyStates, Array<c_JoyState*>(kJoyUnits));
    for (int unit = 0; unit < kJoyUnits; ++unit) gc_assign(m_joyStates[unit], (new c_JoyState)->m_new());
    gc_assign(m_keyDown, Array<bool>(kKeyCount));
    gc_assign(m_keyHitQueue, Array<int>(kHitQueueSize));
    gc_assign(m_keyHits, Array<int>(kKeyCount));
    gc_assign(m_charQueue, Array<int>(kCharQueueSize));
    gc_assign(m_touchX, Array<float>(kTouchCount));
    gc_assign(m_touchY, Array<float>(kTouchCount));
    return this;
}

void c_InputDevice::mark() {
    gc_mark_q(m_joyStates);
    gc_mark_q(m_keyDown);
    gc_mark_q(m_keyHitQueue);
    gc_mark_q(m_keyHits);
    gc_mark_q(m_charQueue);
    gc_mark_q(m_touchX);
    gc_mark_q(m_touchY);
}

void c_InputDevice::PressKey(int key) {
    if (m_keyDown[key]) return;  // held keys do not repeat their hit
    m_keyDown[key] = true;
    p_PutKeyHit(key);
    if (int mirror = MirrorOf(key)) {
        m_keyDown[mirror] = true;
        p_PutKeyHit(mirror);
    }
}

void c_InputDevice::ReleaseKey(int key) {
    if (!m_keyDown[key]) return;
    m_keyDown[key] = false;
    if (int mirror = MirrorOf(key)) m_keyDown[mirror] = false;
}

void c_InputDevice::p_KeyEvent(int event, int data) {
    switch (event) {
        case c_KoGameEvent::KeyDown:
            if (IsKey(data)) PressKey(data);
            break;
        case c_KoGameEvent::KeyUp:
            if (IsKey(data)) ReleaseKey(data);
            break;
        case c_KoGameEvent::KeyChar:
            if (m_charPut < m_charQueue.Length()) m_charQueue[m_charPut++] = data;
            break;
    }
}

void c_InputDevice::p_MouseEvent(int event, int button, float x, float y) {
    switch (event) {
        case c_KoGameEvent::MouseDown:
            if (KeyAt(kMouseLeft, button) == 0) return;
            p_KeyEvent(c_KoGameEvent::KeyDown, KeyAt(kMouseLeft, button));
            break;
        case c_KoGameEvent::MouseUp:
            p_KeyEvent(c_KoGameEvent::KeyUp, KeyAt(kMouseLeft, button));
            return;  // a release leaves the pointer where it was
        case c_KoGameEvent::MouseMove:
            break;
        default:
            return;
    }
    m_mouseX = x;
    m_mouseY = y;
    m_touchX[0] = x;
    m_touchY[0] = y;
}

void c_InputDevice::p_TouchEvent(int event, int finger, float x, float y) {
    if (!IsTouch(finger)) return;
    switch (event) {
        case c_KoGameEvent::TouchDown:
            p_KeyEvent(c_KoGameEvent::KeyDown, kFirstTouch + finger);
            break;
        case c_KoGameEvent::TouchUp:
            p_KeyEvent(c_KoGameEvent::KeyUp, kFirstTouch + finger);
            return;
        case c_KoGameEvent::TouchMove:
            break;
        default:
            return;
    }
    m_touchX[finger] = x;
    m_touchY[finger] = y;
    if (finger == 0) {
        m_mouseX = x;
        m_mouseY = y;
    }
}

void c_InputDevice::p_MotionEvent(int event, int /*data*/, float x, float y, float z) {
    if (event != c_KoGameEvent::MotionAccel) return;
    m_accelX = x;
    m_accelY = y;
    m_accelZ = z;
}

void c_InputDevice::p_PutKeyHit(int key) {
    if (!IsKey(key) || m_keyHitPut == m_keyHitQueue.Length()) return;
    m_keyHits[key] += 1;
    m_keyHitQueue[m_keyHitPut++] = key;
}

// ============================================================================ update bracket

// Joystick buttons become ordinary keys: a newly held button presses its key with a hit, a
// released one lets it go.
void c_InputDevice::PollJoystickUnit(int unit) {
    c_JoyState* joy = m_joyStates[unit];
    for (int b = 0; b < kJoyButtons; ++b) {
        int key = JoyKey(unit, b);
        if (joy->m_buttons[b]) {
            if (!m_keyDown[key]) {
                m_keyDown[key] = true;
                p_PutKeyHit(key);
            }
        } else {
            m_keyDown[key] = false;
        }
    }
}

// A unit that is gone must not leave a button held or a stick pushed, or the hero would walk on
// by himself after a pad is pulled out mid-press.
void c_InputDevice::ReleaseJoystickUnit(int unit) {
    c_JoyState* joy = m_joyStates[unit];
    for (int i = 0; i < 2; ++i) joy->m_joyX[i] = joy->m_joyY[i] = joy->m_joyZ[i] = 0;
    for (int b = 0; b < kJoyButtons; ++b) {
        joy->m_buttons[b] = false;
        m_keyDown[JoyKey(unit, b)] = false;
    }
}

void c_InputDevice::p_BeginUpdate() {
    for (int unit = 0; unit < kJoyUnits; ++unit) {
        c_JoyState* joy = m_joyStates[unit];
        bool present = port != nullptr &&
                       port->PollJoystick(unit, joy->m_joyX, joy->m_joyY, joy->m_joyZ, joy->m_buttons);
        if (!present) {
            // Units are numbered without gaps: the first absent one ends the polling.
            for (int rest = unit; rest < kJoyUnits; ++rest) ReleaseJoystickUnit(rest);
            return;
        }
        PollJoystickUnit(unit);
    }
}

void c_InputDevice::p_EndUpdate() {
    for (int i = 0; i < m_keyHitPut; ++i) m_keyHits[m_keyHitQueue[i]] = 0;
    m_keyHitPut = 0;
    m_charGet = 0;
    m_charPut = 0;
}

int c_InputDevice::p_SetKeyboardEnabled(bool enabled) {
    if (port != nullptr) port->SetKeyboardEnabled(enabled);
    return 1;
}

// ============================================================================ readers

int c_InputDevice::p_GetChar() {
    if (m_charGet >= m_charPut) return 0;
    return m_charQueue[m_charGet++];
}

bool c_InputDevice::p_KeyDown(int key) {
    return IsKey(key) && m_keyDown[key];
}
int c_InputDevice::p_KeyHit(int key) {
    return IsKey(key) ? m_keyHits[key] : 0;
}
float c_InputDevice::p_MouseX() {
    return m_mouseX;
}
float c_InputDevice::p_MouseY() {
    return m_mouseY;
}
float c_InputDevice::p_TouchX(int index) {
    return IsTouch(index) ? m_touchX[index] : 0;
}
float c_InputDevice::p_TouchY(int index) {
    return IsTouch(index) ? m_touchY[index] : 0;
}
float c_InputDevice::p_AccelX() {
    return m_accelX;
}
float c_InputDevice::p_AccelY() {
    return m_accelY;
}

float c_InputDevice::p_JoyX(int index, int unit) {
    if (!IsJoyUnit(unit) || index < 0 || index > 1) return 0;
    return m_joyStates[unit]->m_joyX[index];
}

float c_InputDevice::p_JoyY(int index, int unit) {
    if (!IsJoyUnit(unit) || index < 0 || index > 1) return 0;
    return m_joyStates[unit]->m_joyY[index];
}

// ============================================================================ module functions

c_InputDevice* ko_input_device = nullptr;

namespace {

void MarkInputRoots() {
    gc_mark_q(ko_input_device);
}

// Joystick button keys exist for buttons 0..31 of units 0..3 only; anything else would alias
// another unit's buttons or the touch keys.
int JoyButtonKey(int button, int unit) {
    if (!IsJoyUnit(unit) || button < 0 || button >= kJoyButtons) return 0;
    return JoyKey(unit, button);
}

}  // namespace

int ko_input_SetInputDevice(c_InputDevice* device) {
    static bool rootsAdded = false;
    if (!rootsAdded) {
        gc_add_roots(MarkInputRoots);
        rootsAdded = true;
    }
    gc_assign(ko_input_device, device);
    return 0;
}

int ko_input_EnableKeyboard() {
    return ko_input_device->p_SetKeyboardEnabled(true);
}
int ko_input_DisableKeyboard() {
    return ko_input_device->p_SetKeyboardEnabled(false);
}
int ko_input_GetChar() {
    return ko_input_device->p_GetChar();
}
bool ko_input_KeyDown(int key) {
    return ko_input_device->p_KeyDown(key);
}
int ko_input_KeyHit(int key) {
    return ko_input_device->p_KeyHit(key);
}
bool ko_input_MouseDown(int button) {
    return ko_input_device->p_KeyDown(KeyAt(kMouseLeft, button));
}
int ko_input_MouseHit(int button) {
    return ko_input_device->p_KeyHit(KeyAt(kMouseLeft, button));
}
float ko_input_MouseX() {
    return ko_input_device->p_MouseX();
}
float ko_input_MouseY() {
    return ko_input_device->p_MouseY();
}
bool ko_input_TouchDown(int index) {
    return ko_input_device->p_KeyDown(KeyAt(kFirstTouch, index));
}
float ko_input_TouchX(int index) {
    return ko_input_device->p_TouchX(index);
}
float ko_input_TouchY(int index) {
    return ko_input_device->p_TouchY(index);
}
bool ko_input_JoyDown(int button, int unit) {
    return ko_input_device->p_KeyDown(JoyButtonKey(button, unit));
}
int ko_input_JoyHit(int button, int unit) {
    return ko_input_device->p_KeyHit(JoyButtonKey(button, unit));
}
float ko_input_JoyX(int index, int unit) {
    return ko_input_device->p_JoyX(index, unit);
}
float ko_input_JoyY(int index, int unit) {
    return ko_input_device->p_JoyY(index, unit);
}
float ko_input_AccelX() {
    return ko_input_device->p_AccelX();
}
float ko_input_AccelY() {
    return ko_input_device->p_AccelY();
}
