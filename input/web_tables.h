// Translation tables from the browser's numbers to the framework's: a key event's key code and
// location to a key code and control character, a gamepad in the browser's standard layout to
// the joystick convention the game reads, and a point on the scaled canvas to a device pixel.
// Pure data and arithmetic on plain values: no browser or Emscripten call, so every rule runs
// in native tests. Depends on: input/joy_reading.h.
#pragma once

#include "input/joy_reading.h"

// Where a key sits, as the browser's key events say (KeyboardEvent.location).
constexpr int kWebKeyStandard = 0;
constexpr int kWebKeyNumpad = 3;

// Framework key code of a browser key (its keyCode and location), 0 when the game ignores it.
int ko_input_WebTransKey(int keyCode, int location);

// Control character a framework key types in the browser (the desktop's rule), 0 for none.
int ko_input_WebKeyToChar(int key);

// The printable character a key event types (the code point of its `key` text when that is one
// character), 0 for named keys ("Enter", "ArrowLeft") and for keys pressed with Control, Alt
// or Meta, which are shortcuts rather than typing.
int ko_input_WebTypedChar(const char* keyText, bool control, bool alt, bool meta);

// The framework's mouse button (0 left, 1 right, 2 middle) of a browser mouse button (0 left,
// 1 middle, 2 right); -1 for the others (back, forward), which the game does not read.
int ko_input_WebMouseButton(int browserButton);

// One gamepad as the browser's gamepad list reports it.
constexpr int kWebPadMaxButtons = 64;
constexpr int kWebPadMaxAxes = 64;
struct KoWebPad {
    bool standard = false;  // mapping is "standard"
    int buttonCount = 0;
    bool pressed[kWebPadMaxButtons] = {};
    float value[kWebPadMaxButtons] = {};  // 0..1, the analogue pull of triggers
    int axisCount = 0;
    float axes[kWebPadMaxAxes] = {};  // -1..1, y down-positive
};

// A pad in the standard layout fills every entry of the reading; any other pad is read in its
// own order (buttons as they come, the first six axes with every odd one turned up-positive,
// as the desktop reads a raw joystick).
void ko_input_MapWebPad(const KoWebPad& pad, KoJoyReading& out);

// The canvas as it is shown: its drawing buffer is `bufferWidth` x `bufferHeight` pixels and
// it is laid out `cssWidth` x `cssHeight` page pixels from its top-left corner. A pointer at
// page offset (x, y) from that corner lands on this buffer pixel.
struct KoCanvasPoint {
    float x, y;
};
KoCanvasPoint ko_input_WebPointerToPixels(double x, double y, double cssWidth, double cssHeight,
                                          int bufferWidth, int bufferHeight);
