// Translation tables from GLFW 3's numbers to the framework's: keyboard keys to key codes and
// control characters, gamepads and raw joysticks to the joystick convention the game reads.
// Pure data and arithmetic: it includes the GLFW header for its constants and plain structs only
// and makes no GLFW call, so every rule here runs on plain data in tests.
// Depends on: <GLFW/glfw3.h> (constants, GLFWgamepadstate), input/joy_reading.h.
#pragma once

#include <GLFW/glfw3.h>

#include "input/joy_reading.h"

// Framework key code of a GLFW 3 key, 0 when the game ignores that key.
int ko_input_GlfwTransKey(int glfwKey);

// Control character typed by a framework key code (backspace, tab, enter, escape, delete and
// the cursor block), 0 for every other key.
int ko_input_KeyToChar(int key);

// A cursor coordinate in GLFW's screen units turned into framebuffer pixels, where the game
// draws and hit-tests (they differ on scaled displays). A window of size 0 leaves it as it is.
double ko_input_CursorToPixels(double coord, int windowSize, int framebufferSize);

// A recognised gamepad: every entry of the reading is written.
void ko_input_MapGamepad(const GLFWgamepadstate& pad, KoJoyReading& out);

// Any other joystick, as GLFW 3 reports it (axes down-positive, hats apart from the buttons).
// Writes the sticks and the buttons the device reported; buttons beyond them keep the values
// already in `out`.
void ko_input_MapRawJoystick(const float* axes, int axisCount, const unsigned char* buttons, int buttonCount,
                             const unsigned char* hats, int hatCount, KoJoyReading& out);
