// The framework's input device: down flags and per-update hit counts for every key code
// (keyboard keys, mouse buttons, joystick buttons, touch points and the back and close requests
// share one numbering, 1..511), the typed-character queue, mouse and touch positions, four
// joystick units and the accelerometer; and the ko_input_* functions the game reads them with.
// Depends on: runtime/ (Object, Array, collector), port/port.h (the port the device is created
// with polls the joysticks and switches the keyboard; the event codes).
#pragma once

#include "port/port.h"
#include "runtime/runtime.h"

// One joystick unit: sticks 0 and 1 (x, y positive right and up; z the triggers) and 32 buttons.
class c_JoyState : public Object {
   public:
    Array<float> m_joyX;
    Array<float> m_joyY;
    Array<float> m_joyZ;
    Array<bool> m_buttons;

    c_JoyState* m_new();
    void mark() override;
};

class c_InputDevice : public Object {
   public:
    Array<c_JoyState*> m_joyStates;
    Array<bool> m_keyDown;
    int m_keyHitPut = 0;
    Array<int> m_keyHitQueue;
    Array<int> m_keyHits;
    int m_charGet = 0;
    int m_charPut = 0;
    Array<int> m_charQueue;
    float m_mouseX = 0;
    float m_mouseY = 0;
    Array<float> m_touchX;
    Array<float> m_touchY;
    float m_accelX = 0;
    float m_accelY = 0;
    float m_accelZ = 0;

    // `port` polls the joysticks and switches the keyboard; null: no joysticks, no keyboard switch.
    explicit c_InputDevice(KoPort* port) : port(port) {}
    c_InputDevice* m_new();

    void p_KeyEvent(int event, int data);
    void p_MouseEvent(int event, int button, float x, float y);
    void p_TouchEvent(int event, int finger, float x, float y);
    void p_MotionEvent(int event, int data, float x, float y, float z);
    void p_PutKeyHit(int key);
    void p_BeginUpdate();
    void p_EndUpdate();
    int p_SetKeyboardEnabled(bool enabled);
    int p_GetChar();
    bool p_KeyDown(int key);
    int p_KeyHit(int key);
    float p_MouseX();
    float p_MouseY();
    float p_TouchX(int index);
    float p_TouchY(int index);
    float p_JoyX(int index, int unit);
    float p_JoyY(int index, int unit);
    float p_AccelX();
    float p_AccelY();

    void mark() override;

   private:
    KoPort* port;  // lives as long as the program

    void PressKey(int key);
    void ReleaseKey(int key);
    void PollJoystickUnit(int unit);
    void ReleaseJoystickUnit(int unit);
};

// The device the game reads; set once when the game starts.
extern c_InputDevice* ko_input_device;

int ko_input_SetInputDevice(c_InputDevice* device);
int ko_input_EnableKeyboard();
int ko_input_DisableKeyboard();
int ko_input_GetChar();
bool ko_input_KeyDown(int key);
int ko_input_KeyHit(int key);
bool ko_input_MouseDown(int button);
int ko_input_MouseHit(int button);
float ko_input_MouseX();
float ko_input_MouseY();
bool ko_input_TouchDown(int index);
float ko_input_TouchX(int index);
float ko_input_TouchY(int index);
bool ko_input_JoyDown(int button, int unit);
int ko_input_JoyHit(int button, int unit);
float ko_input_JoyX(int index, int unit);
float ko_input_JoyY(int index, int unit);
float ko_input_AccelX();
float ko_input_AccelY();
