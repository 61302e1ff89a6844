// Tests of the input device: hits for one update only, the click/first-touch mirroring,
// joystick polling, the character queue, queue overflow and out-of-range codes.
// Depends on: input/input_device.h, tests/common/null_port.h (a port with scripted joysticks),
// GoogleTest.
#include "input/input_device.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "tests/common/null_port.h"

namespace {

// A port whose joysticks are scripted; it records which units were asked.
class ScriptedJoyPort : public NullPort {
   public:
    // Which of the four units answer a poll; an absent unit returns false before anything is
    // written, so what its buttons and stick then read is left to the device.
    bool present[4] = {};
    // Copied into the 32 button slots of the matching unit on each poll.
    bool held[4][32] = {};
    float stickY[4] = {};
    // Units asked, in order, across every poll until a test clears it; this shows where the device
    // stops polling.
    std::vector<int> polled;

    // Only the buttons and the first stick's y are written; the other axes keep whatever the
    // device passed in.
    bool PollJoystick(int port, Array<float> /*joyx*/, Array<float> joyy, Array<float> /*joyz*/,
                      Array<bool> buttons) override {
        polled.push_back(port);
        if (!present[port]) return false;
        for (int b = 0; b < 32; ++b) buttons[b] = held[port][b];
        joyy[0] = stickY[port];
        return true;
    }
};

class InputDeviceTest : public testing::Test {
   protected:
    // Each test gets a fresh device on its own scripted port and installs it as the global device
    // that every ko_input_ query reads.
    void SetUp() override { ko_input_SetInputDevice((new c_InputDevice(&port))->m_new()); }
    c_InputDevice* dev() { return ko_input_device; }
    void Press(int key) { dev()->p_KeyEvent(c_KoGameEvent::KeyDown, key); }
    void Release(int key) { dev()->p_KeyEvent(c_KoGameEvent::KeyUp, key); }
    void Type(int ch) { dev()->p_KeyEvent(c_KoGameEvent::KeyChar, ch); }
    // Hits and unread characters belong to one update, and BeginUpdate is where joysticks are
    // polled, so this pair both clears and repolls.
    void NextUpdate() {
        dev()->p_EndUpdate();
        dev()->p_BeginUpdate();
    }
    // Reads until GetChar returns 0, the value it gives once the queue is empty.
    std::vector<int> TypedChars() {
        std::vector<int> chars;
        while (int ch = ko_input_GetChar()) chars.push_back(ch);
        return chars;
    }
    ScriptedJoyPort port;
};

}  // namespace

// ---------------------------------------------------------------------------- keys and mouse

TEST_F(InputDeviceTest, ClickIsMouseAndFirstTouchForOneUpdate) {
    // Clicking mirrors onto touch key 384 (384 + finger 0), so a press and release within one
    // update still leave one hit on both, while positions keep the press point.
    dev()->p_BeginUpdate();
    dev()->p_MouseEvent(c_KoGameEvent::MouseDown, 0, 120, 45);
    dev()->p_MouseEvent(c_KoGameEvent::MouseUp, 0, 300, 300);  // released elsewhere within the same update
    EXPECT_EQ(ko_input_MouseHit(0), 1);
    EXPECT_EQ(ko_input_KeyHit(384), 1);
    EXPECT_FALSE(ko_input_MouseDown(0));
    EXPECT_FALSE(ko_input_TouchDown(0));
    EXPECT_FLOAT_EQ(ko_input_MouseX(), 120);
    EXPECT_FLOAT_EQ(ko_input_TouchY(0), 45);

    NextUpdate();
    EXPECT_EQ(ko_input_MouseHit(0), 0);
    EXPECT_EQ(ko_input_KeyHit(384), 0);

    dev()->p_MouseEvent(c_KoGameEvent::MouseDown, 0, 10, 20);
    EXPECT_TRUE(ko_input_TouchDown(0));
    // Touch finger 0 and mouse button 0 are one input, so lifting either releases both.
    dev()->p_TouchEvent(c_KoGameEvent::TouchUp, 0, 0, 0);  // lifting the first touch lets the button go too
    EXPECT_FALSE(ko_input_MouseDown(0));
}

TEST_F(InputDeviceTest, TouchesMoveTheirOwnPositionAndFingerZeroTheMouse) {
    // Finger 1 sets key 385 only; fingers other than 0 neither press the mouse button nor move the
    // mouse.
    dev()->p_TouchEvent(c_KoGameEvent::TouchDown, 1, 5, 6);
    EXPECT_TRUE(ko_input_KeyDown(385));
    EXPECT_FALSE(ko_input_MouseDown(0));
    EXPECT_FLOAT_EQ(ko_input_TouchX(1), 5);
    EXPECT_FLOAT_EQ(ko_input_MouseX(), 0);
    dev()->p_TouchEvent(c_KoGameEvent::TouchMove, 0, 7, 8);
    EXPECT_FLOAT_EQ(ko_input_MouseX(), 7);
    EXPECT_FLOAT_EQ(ko_input_MouseY(), 8);
    // A move with button -1 still updates the position that finger 0 shares with the mouse.
    dev()->p_MouseEvent(c_KoGameEvent::MouseMove, -1, 30, 40);
    EXPECT_FLOAT_EQ(ko_input_TouchX(0), 30);
    dev()->p_MotionEvent(c_KoGameEvent::MotionAccel, 0, 0.5f, -0.25f, 1);
    // This event, with code 11, must leave the accelerometer values set above unchanged.
    dev()->p_MotionEvent(11, 0, 9, 9, 9);
    EXPECT_FLOAT_EQ(ko_input_AccelX(), 0.5f);
    EXPECT_FLOAT_EQ(ko_input_AccelY(), -0.25f);
}

// A second press without a release in between adds no hit; release then press adds one, giving 2.
TEST_F(InputDeviceTest, HeldKeyCountsOneHitUntilReleased) {
    Press(65);
    Press(65);
    EXPECT_EQ(ko_input_KeyHit(65), 1);
    Release(65);
    Press(65);
    EXPECT_EQ(ko_input_KeyHit(65), 2);
    NextUpdate();
    EXPECT_EQ(ko_input_KeyHit(65), 0);
    EXPECT_TRUE(ko_input_KeyDown(65));
}

TEST_F(InputDeviceTest, CharactersComeInTypingOrderThenZeroForOneUpdate) {
    // 65573 is the left arrow's control character from the tables; it passes through the queue
    // unchanged.
    for (int ch : {72, 105, 65573, 127}) Type(ch);
    EXPECT_EQ(TypedChars(), (std::vector<int>{72, 105, 65573, 127}));
    EXPECT_EQ(ko_input_GetChar(), 0);
    Type(33);
    NextUpdate();  // unread characters are dropped
    EXPECT_EQ(ko_input_GetChar(), 0);
}

// The hit queue counts 33 presses: key 65 + 32 = 97 is the 33rd and counts, 98 is dropped. The
// character queue keeps 32, so characters 1..32 remain, yet KeyDown still reports all 40 keys.
TEST_F(InputDeviceTest, QueuesOverflowWithoutLosingKeyState) {
    for (int key = 1; key <= 40; ++key) Press(key + 64);  // 40 distinct keys, 65..104
    for (int ch = 1; ch <= 40; ++ch) Type(ch);
    EXPECT_EQ(ko_input_KeyHit(65 + 32), 1);  // the 33rd hit is the last one counted
    EXPECT_EQ(ko_input_KeyHit(65 + 33), 0);
    EXPECT_TRUE(ko_input_KeyDown(104));
    std::vector<int> chars = TypedChars();
    ASSERT_EQ(chars.size(), 32u);
    EXPECT_EQ(chars.back(), 32);

    NextUpdate();
    for (int key = 65; key <= 104; ++key) EXPECT_EQ(ko_input_KeyHit(key), 0) << key;
    // After the update the hit queue is empty, so a new press is counted again.
    Press(1);
    EXPECT_EQ(ko_input_KeyHit(1), 1);  // the queue is free again
}

TEST_F(InputDeviceTest, OutOfRangeCodesAreIgnoredFromEverySource) {
    // Valid key codes run from 1 to 511; anything else must leave no state, whether it arrives as
    // a press, a release or a direct hit.
    const int badKeys[] = {0, -1, 512, 1000, INT_MAX, INT_MIN};
    for (int key : badKeys) {
        Press(key);
        Release(key);
        dev()->p_PutKeyHit(key);
        EXPECT_FALSE(ko_input_KeyDown(key));
        EXPECT_EQ(ko_input_KeyHit(key), 0);
    }
    const int badButtons[] = {-1, -2, 511, INT_MAX, INT_MIN};
    for (int button : badButtons) {
        dev()->p_MouseEvent(c_KoGameEvent::MouseDown, button, 1, 1);
        EXPECT_FALSE(ko_input_MouseDown(button));
    }
    // Fingers 0..31 are valid; finger 48 would map to key 384 + 48 = 432.
    const int badFingers[] = {-1, 32, 48, INT_MAX, INT_MIN};  // 48 would reach the close key 432
    for (int finger : badFingers) {
        dev()->p_TouchEvent(c_KoGameEvent::TouchDown, finger, 1, 1);
        dev()->p_TouchEvent(c_KoGameEvent::TouchMove, finger, 1, 1);
        EXPECT_FLOAT_EQ(ko_input_TouchX(finger), 0);
    }
    EXPECT_FLOAT_EQ(ko_input_MouseX(), 0);  // nothing above was stored
    // A full scan proves no bad code slipped in as an aliased in-range key.
    for (int key = 1; key < 512; ++key) EXPECT_FALSE(ko_input_KeyDown(key)) << key;
    EXPECT_EQ(ko_input_GetChar(), 0);
    // The first argument is the stick or button index, the second the unit: index 2 and units 4
    // and -1 are all outside the stored ranges.
    EXPECT_FLOAT_EQ(ko_input_JoyX(2, 0), 0);
    EXPECT_FLOAT_EQ(ko_input_JoyY(0, 4), 0);
    EXPECT_FLOAT_EQ(ko_input_JoyY(0, -1), 0);
}

// ---------------------------------------------------------------------------- joysticks

TEST_F(InputDeviceTest, JoystickButtonsAreKeysWithHits) {
    // Joystick button b of unit u is key 256 + 32u + b, so unit 1's button 2 is 290.
    port.present[0] = port.present[1] = true;
    port.held[1][2] = true;
    dev()->p_BeginUpdate();
    EXPECT_EQ(ko_input_KeyHit(290), 1);
    EXPECT_EQ(ko_input_JoyHit(2, 1), 1);
    EXPECT_TRUE(ko_input_JoyDown(2, 1));
    EXPECT_FALSE(ko_input_JoyDown(2, 0));
    // 256 + 34 is also 290; button indices past 31 are rejected rather than reaching another unit.
    EXPECT_FALSE(ko_input_JoyDown(34, 0));  // not an alias of unit 1's button 2
    NextUpdate();
    // A hit comes only from the released-to-held transition between polls.
    EXPECT_EQ(ko_input_JoyHit(2, 1), 0);  // still held: no new hit
    EXPECT_TRUE(ko_input_JoyDown(2, 1));
    port.held[1][2] = false;
    NextUpdate();
    EXPECT_FALSE(ko_input_JoyDown(2, 1));
}

// Units are polled from 0 upward and polling stops at the first absent unit, so with unit 0 absent
// only 0 is asked and unit 1's button is never read.
TEST_F(InputDeviceTest, PollingStopsAtTheFirstAbsentUnit) {
    port.present[1] = port.present[2] = port.present[3] = true;
    port.held[1][0] = true;
    dev()->p_BeginUpdate();
    EXPECT_EQ(port.polled, std::vector<int>{0});
    EXPECT_FALSE(ko_input_JoyDown(0, 1));

    port.polled.clear();
    port.present[0] = true;
    port.present[2] = false;
    // Units 0 and 1 answer, 2 is absent, so 3 is never asked.
    dev()->p_BeginUpdate();
    EXPECT_EQ(port.polled, (std::vector<int>{0, 1, 2}));
}

TEST_F(InputDeviceTest, UnpluggedPadLetsGoOfItsButtonsAndStick) {
    port.present[0] = port.present[1] = true;
    port.held[0][9] = port.held[1][0] = true;
    port.stickY[0] = port.stickY[1] = 1.0f;
    dev()->p_BeginUpdate();
    ASSERT_TRUE(ko_input_JoyDown(9, 0));
    ASSERT_FLOAT_EQ(ko_input_JoyY(0, 1), 1.0f);

    // Every unit from the absent one onward reads released with a centred stick, including unit 1,
    // which is still present but no longer polled.
    port.present[0] = false;  // unit 0 pulled out mid-press: unit 1 is no longer read either
    NextUpdate();
    EXPECT_FALSE(ko_input_JoyDown(9, 0));
    EXPECT_FALSE(ko_input_JoyDown(0, 1));
    EXPECT_FLOAT_EQ(ko_input_JoyY(0, 0), 0);
    EXPECT_FLOAT_EQ(ko_input_JoyY(0, 1), 0);
}
