// One joystick unit in the game's convention, as every host's joystick table fills it.
// Depends on nothing.
#pragma once

// Sticks 0 (left) and 1 (right), y positive up, triggers in joyZ, buttons 0 A, 1 B, 2 X, 3 Y,
// 4 LB, 5 RB, 6 Back, 7 Start, 8..11 d-pad left, up, right, down, 12 and 13 stick presses,
// 14 Guide.
struct KoJoyReading {
    float joyX[2] = {0, 0};
    float joyY[2] = {0, 0};
    float joyZ[2] = {0, 0};
    bool buttons[32] = {};
};
