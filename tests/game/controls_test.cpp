// Player controls: every action on the keyboard (iCade off and on), on joystick buttons and on
// the first stick, the OUYA back rule, the iCade character stream across frames, and the touch
// helpers' hit areas.
// Depends on: tests/common/game_fixture.h.
#include "tests/common/game_fixture.h"

namespace {

// Where the case's input comes from: a keyboard key, a button on joystick 2, or the first stick of
// joystick 2, which is the only pad the test drives.
enum Source { kKey, kButton, kStick };

// One row of the table: one input is held for a frame, then p_PlayKey is asked about one action,
// and `pressed` says whether it must answer non-zero.
struct ControlCase {
    int action;
    Source source;
    int code;      // key code or joystick button
    float sx, sy;  // stick position
    // Written to the global iCadeControls before the frame; with 1 the letter keys and the key 192
    // stop counting, while arrow, space, control, shift and 27 still do.
    int iCade;
    int joy;  // joystick asked for (p_PlayKey's third argument)
    bool pressed;
};

// Action 0 answers to key 38 and 'W', 3 to 37 and 'A', 5 to 39 and 'D', 8 to 40 and 'S', and 99 to
// keys 27, 192, 46 and 8. A button on joystick 2 is seen only when the call asks for joystick 2,
// not 1, -1 or -2. The stick needs more than 0.4 (0.41 presses, 0.4 does not), and a diagonal 0.9,
// 0.9 does not press action 10.
const ControlCase kControls[] = {
    // keyboard, iCade off
    {0, kKey, 38, 0, 0, 0, -1, true},
    {0, kKey, 'W', 0, 0, 0, -1, true},
    {3, kKey, 37, 0, 0, 0, -1, true},
    {3, kKey, 'A', 0, 0, 0, -1, true},
    {5, kKey, 39, 0, 0, 0, -1, true},
    {5, kKey, 'D', 0, 0, 0, -1, true},
    {8, kKey, 40, 0, 0, 0, -1, true},
    {8, kKey, 'S', 0, 0, 0, -1, true},
    {10, kKey, 'Z', 0, 0, 0, -1, true},
    {10, kKey, 'J', 0, 0, 0, -1, true},
    {10, kKey, 32, 0, 0, 0, -1, true},
    {10, kKey, 13, 0, 0, 0, -1, true},
    {11, kKey, 'X', 0, 0, 0, -1, true},
    {11, kKey, 'K', 0, 0, 0, -1, true},
    {11, kKey, 17, 0, 0, 0, -1, true},
    {12, kKey, 'C', 0, 0, 0, -1, true},
    {12, kKey, 'L', 0, 0, 0, -1, true},
    {12, kKey, 16, 0, 0, 0, -1, true},
    {13, kKey, 'V', 0, 0, 0, -1, true},
    {13, kKey, 'I', 0, 0, 0, -1, true},
    {14, kKey, 'B', 0, 0, 0, -1, true},
    {14, kKey, 'U', 0, 0, 0, -1, true},
    {15, kKey, 'N', 0, 0, 0, -1, true},
    {15, kKey, 'O', 0, 0, 0, -1, true},
    {99, kKey, 27, 0, 0, 0, -1, true},
    {99, kKey, 192, 0, 0, 0, -1, true},
    {99, kKey, 46, 0, 0, 0, -1, true},
    {99, kKey, 8, 0, 0, 0, -1, true},
    {10, kKey, 'A', 0, 0, 0, -1, false},
    // keyboard, iCade on: letters belong to the iCade stream, the rest stay
    {0, kKey, 'W', 0, 0, 1, -1, false},
    {0, kKey, 38, 0, 0, 1, -1, true},
    {10, kKey, 'Z', 0, 0, 1, -1, false},
    {10, kKey, 32, 0, 0, 1, -1, true},
    {11, kKey, 17, 0, 0, 1, -1, true},
    {12, kKey, 16, 0, 0, 1, -1, true},
    {13, kKey, 'V', 0, 0, 1, -1, false},
    {99, kKey, 192, 0, 0, 1, -1, false},
    {99, kKey, 27, 0, 0, 1, -1, true},
    // joystick buttons, on the joystick asked for only
    {0, kButton, 9, 0, 0, 0, 2, true},
    {3, kButton, 8, 0, 0, 0, 2, true},
    {5, kButton, 10, 0, 0, 0, 2, true},
    {8, kButton, 11, 0, 0, 0, 2, true},
    {10, kButton, 0, 0, 0, 0, 2, true},
    {11, kButton, 1, 0, 0, 0, 2, true},
    {12, kButton, 2, 0, 0, 0, 2, true},
    {13, kButton, 3, 0, 0, 0, 2, true},
    {14, kButton, 4, 0, 0, 0, 2, true},
    {15, kButton, 5, 0, 0, 0, 2, true},
    {99, kButton, 6, 0, 0, 0, 2, true},
    {99, kButton, 7, 0, 0, 0, 2, true},
    {99, kButton, 14, 0, 0, 0, 2, true},
    {10, kButton, 0, 0, 0, 0, 1, false},
    {10, kButton, 0, 0, 0, 0, -1, false},
    {10, kButton, 0, 0, 0, 1, 2, true},
    {10, kButton, 0, 0, 0, 0, -2, false},
    // first stick: beyond 0.4 only, y up is positive, not with iCade
    {0, kStick, 0, 0, 0.41f, 0, 2, true},
    {0, kStick, 0, 0, 0.4f, 0, 2, false},
    {8, kStick, 0, 0, -0.5f, 0, 2, true},
    {3, kStick, 0, -0.5f, 0, 0, 2, true},
    {5, kStick, 0, 0.5f, 0, 0, 2, true},
    {5, kStick, 0, 0.4f, 0, 0, 2, false},
    {5, kStick, 0, 0.9f, 0, 1, 2, false},
    {10, kStick, 0, 0.9f, 0.9f, 0, 2, false},
};

class ControlsTest : public GameTest, public ::testing::WithParamInterface<ControlCase> {};

// The same steps run for every row, so one row differs from another only in the input held and the
// question asked.
TEST_P(ControlsTest, ActionAnswersToItsSources) {
    const ControlCase& c = GetParam();
    Boot();
    Idle();
    // iCadeControls is global and outlives the test, so it is set back to 0 at the end; otherwise
    // later rows would inherit it.
    iCadeControls = c.iCade;
    KoHeadlessJoystick& pad = host->Joystick(2);
    // Joysticks 0 to 2 are all connected, so the rows that ask for joystick 1 are looking at a pad
    // that is present but idle.
    for (int j = 0; j <= 2; ++j) host->Joystick(j).present = true;
    if (c.source == kKey) host->KeyDown(c.code);
    if (c.source == kButton) pad.buttons[c.code] = true;
    if (c.source == kStick) {
        pad.x[0] = c.sx;
        pad.y[0] = c.sy;
    }
    host->RunUpdates(1);  // joysticks are polled at the start of an update
    // The stick only counts when p_PlayKey's analog argument is 1 (see the next test), so it is
    // passed only for stick rows.
    int analog = c.source == kStick ? 1 : 0;
    // The return value is compared by truth alone; the slot test below shows it can be 2 as well
    // as 1.
    EXPECT_EQ(app->p_PlayKey(c.action, analog, c.joy) != 0, c.pressed);
    iCadeControls = 0;
}

INSTANTIATE_TEST_SUITE_P(Sources, ControlsTest, ::testing::ValuesIn(kControls));

class ControlSlotsTest : public GameTest {};

// With the stick fully right, action 5 answers only when analog is 1. With no input held,
// p_PlayKey falls back to the m_Controls slots.
TEST_F(ControlSlotsTest, StickNeedsAnalogAndSlotsAnswerWhenNothingElseDoes) {
    Boot();
    Idle();
    host->Joystick(0).present = true;
    host->Joystick(0).x[0] = 1;
    host->RunUpdates(1);
    EXPECT_EQ(app->p_PlayKey(5, 0, 0), 0);
    EXPECT_NE(app->p_PlayKey(5, 1, 0), 0);
    // Slot 12 set to 2 with nothing held makes p_PlayKey(12) return exactly 2, so the slot value
    // is passed through unchanged.
    app->m_Controls[12] = 2;
    EXPECT_EQ(app->p_PlayKey(12, 0, -1), 2);
    // Action 99 answers to slot 17; action 16 has no slot and returns 0.
    app->m_Controls[17] = 1;
    EXPECT_NE(app->p_PlayKey(99, 0, -1), 0);
    EXPECT_EQ(app->p_PlayKey(16, 0, -1), 0);  // no such action
}

// With isOuya set, key 27 no longer means back. Tapping key 302 sets slot 19 to 1, and action 99
// then answers. isOuya is global, so it is cleared at the end.
TEST_F(ControlSlotsTest, OnOuyaBackIsTheBackButtonAlone) {
    Boot();
    Idle();
    isOuya = 1;
    host->KeyDown(27);
    host->RunUpdates(1);
    EXPECT_EQ(app->p_PlayKey(99, 0, -1), 0);
    host->TapKey(302);  // the console's back button
    host->RunUpdates(1);
    EXPECT_EQ(app->m_Controls[19], 1);
    EXPECT_NE(app->p_PlayKey(99, 0, -1), 0);
    isOuya = 0;
}

// After p_iCade(1), 'w' sets slot 0 to 2 and 'h' presses action 10. Both hold through three more
// frames until 'E' lets go of action 0 alone. p_iCade(0) then releases the rest and clears
// iCadeControls.
TEST_F(ControlSlotsTest, ICadeHoldsUntilTheReleaseCharacterAcrossFrames) {
    Boot();
    Idle();
    app->p_iCade(1);
    host->TypeChar('w');
    host->TypeChar('h');
    host->RunUpdates(1);
    EXPECT_EQ(app->m_Controls[0], 2);
    EXPECT_NE(app->p_PlayKey(0, 0, -1), 0);
    EXPECT_NE(app->p_PlayKey(10, 0, -1), 0);
    host->RunUpdates(3);
    EXPECT_NE(app->p_PlayKey(0, 0, -1), 0);
    host->TypeChar('E');
    host->RunUpdates(1);
    EXPECT_EQ(app->p_PlayKey(0, 0, -1), 0);
    EXPECT_NE(app->p_PlayKey(10, 0, -1), 0);
    app->p_iCade(0);  // turning it off lets go of everything
    EXPECT_EQ(app->p_PlayKey(10, 0, -1), 0);
    EXPECT_EQ(iCadeControls, 0);
}

// A slot holding 1 is cleared by the next update, while 2 is kept, which is how the iCade holds
// above survive from frame to frame.
TEST_F(ControlSlotsTest, OneFramePressesEndWithTheFrame) {
    Boot();
    Idle();
    app->m_Controls[3] = 1;
    app->m_Controls[5] = 2;
    host->RunUpdates(1);
    EXPECT_EQ(app->m_Controls[3], 0);
    EXPECT_EQ(app->m_Controls[5], 2);
}

// Each point is checked against both helpers with the same box: position 100,100, width 50, height
// 20.
struct TouchCase {
    int x, y;
    bool inTouch;    // p_Touch(100, 100, 50, 20)
    bool inCentred;  // p_MouseIn_Centered(100, 100, 50, 20)
};

// For p_Touch, 95 through 161 hit across and 95 through 131 hit down, so it reaches 5 before the
// corner and 11 past the width and height. For p_MouseIn_Centered, 76 hits but 75 misses, so the
// left edge x - w/2 is excluded.
const TouchCase kTouches[] = {
    {95, 95, true, true},     {94, 105, false, true},  {161, 110, true, false},
    {162, 110, false, false}, {120, 131, true, false}, {120, 132, false, false},
    {120, 94, false, true},   {76, 100, false, true},  {75, 100, false, false},
};

TEST_F(ControlSlotsTest, TouchAreasReachFurtherRightAndDown) {
    Boot();
    Idle();
    for (const TouchCase& c : kTouches) {
        // Finger 0 is put down again before every point, and it is lifted only after the loop.
        app->m_TouchDown[0] = 1;
        app->m_TouchX[0] = c.x;
        app->m_TouchY[0] = c.y;
        EXPECT_EQ(app->p_Touch(100, 100, 50, 20) == 1, c.inTouch) << c.x << "," << c.y;
        EXPECT_EQ(app->p_MouseIn_Centered(100, 100, 50, 20) == 1, c.inCentred) << c.x << "," << c.y;
    }
    app->m_TouchDown[0] = 0;
    EXPECT_EQ(app->p_Touch(100, 100, 50, 20), 0);  // a finger that is up never touches
}

// The button reads finger 1 while m_MouseDown is set. With a half size of 32 around x 100, 131
// hits and 132 misses.
TEST_F(ControlSlotsTest, ButtonHitsInsideItsScaledFrameWhilePressed) {
    Boot();
    Idle();
    // Slots 3*97 and 3*97+1 hold the width and height of image 97, which p_Button(…, 3) measures.
    app->m_ImgSize[3 * 97] = 64;  // file pixels at class 2
    app->m_ImgSize[3 * 97 + 1] = 64;
    app->m_ResInv = 0.5f;
    app->p_SetSize(2);  // half size 64 x 0.5 x 0.5 x 2 = 32
    app->m_MouseDown = 1;
    app->m_TouchX[1] = 131;
    app->m_TouchY[1] = 100;
    EXPECT_EQ(app->p_Button(100, 100, 3), 1);
    // p_Button0 reads finger 0, which is still at its boot position, so the finger 1 hit does not
    // count.
    EXPECT_EQ(app->p_Button0(97, 100, 100, 3), 0);  // finger 0 only
    app->m_TouchX[1] = 132;
    EXPECT_EQ(app->p_Button(100, 100, 3), 0);
    app->m_TouchX[1] = 120;
    app->m_MouseDown = 0;
    EXPECT_EQ(app->p_Button(100, 100, 3), 0);
    // The last call, made with the mouse up, still recorded a command whose first slot is image
    // 97, so the button is drawn whether or not it is hit.
    EXPECT_FLOAT_EQ(app->m_DrawList[app->m_DrawCount - 15], 97);
}

}  // namespace
