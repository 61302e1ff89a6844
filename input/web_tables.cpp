// Translation tables from the browser's key codes and standard gamepad layout to the
// framework's, and the pointer's way onto the canvas. No browser call is made here.
// Depends on: input/web_tables.h.
//
// Sections: keys, characters and mouse buttons; gamepads; pointer.
#include "input/web_tables.h"

#include <algorithm>
#include <cstring>

// ============================================================================ keys, characters, buttons

namespace {

struct WebKeyRow {
    int keyCode;  // KeyboardEvent.keyCode
    int code;     // framework key code
    int control;  // control character the key types, 0 for none
};

// The framework's numbering follows the browser's key codes, so most rows map a key to its own
// number; three rows take the codes one browser gives the punctuation keys (59, 61 and 173) to
// the common ones. Keys not listed are ignored, as on the desktop: Alt, the system and context
// menu keys, the locks, Pause, Print Screen, F13 and above. Keypad Enter shares Enter's code
// and is told apart by its location (below).
const WebKeyRow kWebKeyTable[] = {
    {8, 8, 8},
    {9, 9, 9},
    {13, 13, 13},
    {16, 16, 0},
    {17, 17, 0},
    {27, 27, 27},
    {32, 32, 0},
    {33, 33, 65536 + 33},
    {34, 34, 65536 + 34},
    {35, 35, 65536 + 35},
    {36, 36, 65536 + 36},
    {37, 37, 65536 + 37},
    {38, 38, 65536 + 38},
    {39, 39, 65536 + 39},
    {40, 40, 65536 + 40},
    {45, 45, 65536 + 45},
    {46, 46, 127},
    {96, 96, 0},
    {97, 97, 0},
    {98, 98, 0},
    {99, 99, 0},
    {100, 100, 0},
    {101, 101, 0},
    {102, 102, 0},
    {103, 103, 0},
    {104, 104, 0},
    {105, 105, 0},
    {106, 106, 0},
    {107, 107, 0},
    {109, 109, 0},
    {110, 110, 0},
    {111, 111, 0},
    {112, 112, 0},
    {113, 113, 0},
    {114, 114, 0},
    {115, 115, 0},
    {116, 116, 0},
    {117, 117, 0},
    {118, 118, 0},
    {119, 119, 0},
    {120, 120, 0},
    {121, 121, 0},
    {122, 122, 0},
    {123, 123, 0},
    {186, 186, 0},
    {59, 186, 0},  // semicolon, where the browser numbers it 59
    {187, 187, 0},
    {61, 187, 0},  // equals, likewise 61
    {188, 188, 0},
    {189, 189, 0},
    {173, 189, 0},  // minus, likewise 173
    {190, 190, 0},
    {191, 191, 0},
    {192, 192, 0},
    {219, 219, 0},
    {220, 220, 0},
    {221, 221, 0},
    {222, 222, 0},
};

const int kEnterKeyCode = 13;

bool IsLetterOrDigit(int keyCode) {
    return (keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z');
}

// Length of the UTF-8 sequence that starts with `lead`, 0 for a byte that cannot start one.
int Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

}  // namespace

int ko_input_WebTransKey(int keyCode, int location) {
    if (keyCode == kEnterKeyCode && location == kWebKeyNumpad) return 0;
    if (IsLetterOrDigit(keyCode)) return keyCode;
    for (const WebKeyRow& row : kWebKeyTable) {
        if (row.keyCode == keyCode) return row.code;
    }
    return 0;
}

int ko_input_WebKeyToChar(int key) {
    if (key <= 0) return 0;
    for (const WebKeyRow& row : kWebKeyTable) {
        if (row.code == key) return row.control;
    }
    return 0;
}

int ko_input_WebTypedChar(const char* keyText, bool control, bool alt, bool meta) {
    if (keyText == nullptr || control || alt || meta) return 0;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(keyText);
    int length = Utf8Length(s[0]);
    if (length == 0 || std::strlen(keyText) != static_cast<size_t>(length)) return 0;
    static const unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    int codePoint = s[0] & kLeadMask[length];
    for (int i = 1; i < length; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (s[i] & 0x3F);
    }
    const int kFirstPrintable = 0x20, kDelete = 0x7F;
    if (codePoint < kFirstPrintable || codePoint == kDelete) return 0;
    return codePoint;
}

int ko_input_WebMouseButton(int browserButton) {
    static const int kButtons[] = {0, 2, 1};  // left, middle, right -> left, right, middle
    if (browserButton < 0 || browserButton > 2) return -1;
    return kButtons[browserButton];
}

// ============================================================================ gamepads

namespace {

// Game button <- the standard layout's button: A, B, X, Y, the bumpers, Back (the standard
// layout's "select"), Start, the d-pad, the stick presses and the centre button.
const int kStandardButtons[][2] = {
    {0, 0},  {1, 1},  {2, 2},  {3, 3},  {4, 4},   {5, 5},   {6, 8},  {7, 9},
    {8, 14}, {9, 12}, {10, 15}, {11, 13}, {12, 10}, {13, 11}, {14, 16},
};
const int kStandardLeftTrigger = 6;
const int kStandardRightTrigger = 7;
// Standard axes: left stick x, y; right stick x, y.
const int kStandardLeftX = 0, kStandardLeftY = 1, kStandardRightX = 2, kStandardRightY = 3;

const int kReadingButtons = 32;
const int kRawAxes = 6;

float Axis(const KoWebPad& pad, int i) {
    return i < pad.axisCount ? pad.axes[i] : 0.0f;
}
float Pull(const KoWebPad& pad, int i) {
    return i < pad.buttonCount ? pad.value[i] : 0.0f;
}
bool Held(const KoWebPad& pad, int i) {
    return i < pad.buttonCount && pad.pressed[i];
}

void MapStandard(const KoWebPad& pad, KoJoyReading& out) {
    for (bool& b : out.buttons) b = false;
    for (const auto& row : kStandardButtons) out.buttons[row[0]] = Held(pad, row[1]);
    // The browser's sticks are down-positive; the game reads up as positive y.
    out.joyX[0] = Axis(pad, kStandardLeftX);
    out.joyY[0] = -Axis(pad, kStandardLeftY);
    out.joyX[1] = Axis(pad, kStandardRightX);
    out.joyY[1] = -Axis(pad, kStandardRightY);
    out.joyZ[0] = Pull(pad, kStandardLeftTrigger);
    out.joyZ[1] = Pull(pad, kStandardRightTrigger);
}

void MapOwnOrder(const KoWebPad& pad, KoJoyReading& out) {
    for (int i = 0; i < kReadingButtons; ++i) out.buttons[i] = Held(pad, i);
    float a[kRawAxes];
    for (int i = 0; i < kRawAxes; ++i) a[i] = (i % 2 == 1) ? -Axis(pad, i) : Axis(pad, i);
    out.joyX[0] = a[0];
    out.joyY[0] = a[1];
    out.joyZ[0] = a[2];
    out.joyX[1] = a[3];
    out.joyY[1] = a[4];
    out.joyZ[1] = a[5];
}

}  // namespace

void ko_input_MapWebPad(const KoWebPad& pad, KoJoyReading& out) {
    if (pad.standard) {
        MapStandard(pad, out);
    } else {
        MapOwnOrder(pad, out);
    }
}

// ============================================================================ pointer

KoCanvasPoint ko_input_WebPointerToPixels(double x, double y, double cssWidth, double cssHeight,
                                          int bufferWidth, int bufferHeight) {
    KoCanvasPoint p{static_cast<float>(x), static_cast<float>(y)};
    if (cssWidth > 0) p.x = static_cast<float>(x * bufferWidth / cssWidth);
    if (cssHeight > 0) p.y = static_cast<float>(y * bufferHeight / cssHeight);
    return p;
}
