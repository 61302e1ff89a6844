// The browser host's input on Emscripten's html5 events: keys and typed characters from the
// window, mouse and touch on the canvas (each finger its own touch point), focus and visibility
// of the page, and gamepads read from the browser's gamepad list in its standard layout. Events
// reach the current game through its guarded KeyEvent, MouseEvent and TouchEvent; the
// translation itself is the input module's (input/web_tables.h).
// Depends on: host/web/web_game.h, input/web_tables.h, Emscripten (html5.h).
//
// Sections: keys and characters; mouse and touch; focus; gamepads; installing.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "host/web/web_game.h"
#include "input/web_tables.h"

namespace {

const char* const kCanvas = "#canvas";
const int kFunctionKeyFirst = 112;  // F1
const int kFunctionKeyLast = 123;   // F12
// Function keys the game answers; the browser keeps the others (help, reload, the address bar,
// its developer tools) as well as every key pressed with Control, Alt or Meta.
const int kGameFunctionKeys[] = {113, 114, 122};  // F2, F3, F11

// ============================================================================ keys and characters

bool BrowserKeepsKey(int key, const EmscriptenKeyboardEvent& e) {
    if (e.ctrlKey || e.altKey || e.metaKey) return true;
    if (key < kFunctionKeyFirst || key > kFunctionKeyLast) return false;
    return std::find(std::begin(kGameFunctionKeys), std::end(kGameFunctionKeys), key) == std::end(kGameFunctionKeys);
}

// Keys the game has been told are down. A page that loses the focus gets no more key events
// until it has it back, so the keys held then are let go at once (as the desktop's window system
// lets go of them), or they would stay down in the game.
const int kKeyCodes = 512;
bool keyHeld[kKeyCodes];

void ReleaseHeldKeys(KoGame* game) {
    for (int key = 0; key < kKeyCodes; ++key) {
        if (!keyHeld[key]) continue;
        keyHeld[key] = false;
        if (game) game->KeyEvent(c_KoGameEvent::KeyUp, key);
    }
}

// Held keys repeat in the browser; the game reads held keys itself, so a repeat is no new press
// (it still types its character, as a held key does on the desktop's character callback).
EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void*) {
    KoGame* game = ko_host_webGame;
    int key = ko_input_WebTransKey(static_cast<int>(e->keyCode), static_cast<int>(e->location));
    int typed = ko_input_WebTypedChar(e->key, e->ctrlKey, e->altKey, e->metaKey);
    if (game && key != 0 && !e->repeat) {
        keyHeld[key] = true;
        game->KeyEvent(c_KoGameEvent::KeyDown, key);
        if (int control = ko_input_WebKeyToChar(key)) game->KeyEvent(c_KoGameEvent::KeyChar, control);
    }
    if (game && typed != 0) game->KeyEvent(c_KoGameEvent::KeyChar, typed);
    return (key != 0 || typed != 0) && !BrowserKeepsKey(key, *e);
}

EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* e, void*) {
    int key = ko_input_WebTransKey(static_cast<int>(e->keyCode), static_cast<int>(e->location));
    if (key == 0) return EM_FALSE;
    keyHeld[key] = false;
    if (ko_host_webGame) ko_host_webGame->KeyEvent(c_KoGameEvent::KeyUp, key);
    return !BrowserKeepsKey(key, *e);
}

// ============================================================================ mouse and touch

// A point given in the page's client coordinates, on the canvas's drawing buffer.
KoCanvasPoint OnCanvas(long clientX, long clientY) {
    double left = EM_ASM_DOUBLE({ return document.getElementById("canvas").getBoundingClientRect().left; });
    double top = EM_ASM_DOUBLE({ return document.getElementById("canvas").getBoundingClientRect().top; });
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    KoWebGame* game = ko_host_webGame;
    return ko_input_WebPointerToPixels(clientX - left, clientY - top, cssWidth, cssHeight,
                                       game ? game->GetDeviceWidth() : 0, game ? game->GetDeviceHeight() : 0);
}

EM_BOOL OnMouse(int eventType, const EmscriptenMouseEvent* e, void*) {
    KoGame* game = ko_host_webGame;
    if (!game) return EM_FALSE;
    KoCanvasPoint p = OnCanvas(e->clientX, e->clientY);
    if (eventType == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        game->MouseEvent(c_KoGameEvent::MouseMove, -1, p.x, p.y);
        return EM_FALSE;
    }
    int button = ko_input_WebMouseButton(e->button);
    if (button < 0) return EM_FALSE;
    int event = eventType == EMSCRIPTEN_EVENT_MOUSEDOWN ? c_KoGameEvent::MouseDown : c_KoGameEvent::MouseUp;
    game->MouseEvent(event, button, p.x, p.y);
    return EM_FALSE;  // the page keeps the click, which also wakes the sound
}

// Fingers are numbered in the order they touch, each keeping the lowest number free when it
// lands, as the framework's touch points 0..31 expect; the browser's own identifiers are
// arbitrary.
const int kFingers = 32;
long fingerIds[kFingers];
bool fingerDown[kFingers];

int FingerOf(long identifier, bool landing) {
    for (int i = 0; i < kFingers; ++i) {
        if (fingerDown[i] && fingerIds[i] == identifier) return i;
    }
    if (!landing) return -1;
    for (int i = 0; i < kFingers; ++i) {
        if (!fingerDown[i]) {
            fingerDown[i] = true;
            fingerIds[i] = identifier;
            return i;
        }
    }
    return -1;
}

// Handled touches keep the browser from making mouse events of them as well (a tap would reach
// the game twice) and from scrolling or zooming the page under the game.
EM_BOOL OnTouch(int eventType, const EmscriptenTouchEvent* e, void*) {
    KoGame* game = ko_host_webGame;
    if (!game) return EM_FALSE;
    bool landing = eventType == EMSCRIPTEN_EVENT_TOUCHSTART;
    bool lifting = eventType == EMSCRIPTEN_EVENT_TOUCHEND || eventType == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    int event = landing ? c_KoGameEvent::TouchDown : lifting ? c_KoGameEvent::TouchUp : c_KoGameEvent::TouchMove;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        int finger = FingerOf(t.identifier, landing);
        if (finger < 0) continue;
        KoCanvasPoint p = OnCanvas(t.clientX, t.clientY);
        game->TouchEvent(event, finger, p.x, p.y);
        if (lifting) fingerDown[finger] = false;
    }
    return EM_TRUE;
}

// ============================================================================ focus

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden) ReleaseHeldKeys(ko_host_webGame);
    if (ko_host_webGame) ko_host_webGame->SetPageVisible(!e->hidden);
    return EM_FALSE;
}

EM_BOOL OnFocus(int eventType, const EmscriptenFocusEvent*, void*) {
    bool focused = eventType == EMSCRIPTEN_EVENT_FOCUS;
    if (!focused) ReleaseHeldKeys(ko_host_webGame);
    if (ko_host_webGame) ko_host_webGame->SetPageFocused(focused);
    return EM_FALSE;
}

}  // namespace

// ============================================================================ gamepads

namespace {

// The pads present in the browser's list, in its order; the list is read once per update, when
// the game polls its first unit.
const int kUnits = 4;
EmscriptenGamepadEvent pads[kUnits];
int padCount = 0;

void SampleGamepads() {
    padCount = 0;
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    int listed = emscripten_get_num_gamepads();
    for (int i = 0; i < listed && padCount < kUnits; ++i) {
        EmscriptenGamepadEvent& pad = pads[padCount];
        if (emscripten_get_gamepad_status(i, &pad) == EMSCRIPTEN_RESULT_SUCCESS && pad.connected) ++padCount;
    }
}

KoWebPad AsWebPad(const EmscriptenGamepadEvent& e) {
    KoWebPad pad;
    pad.standard = std::string(e.mapping) == "standard";
    pad.buttonCount = std::clamp(e.numButtons, 0, kWebPadMaxButtons);
    for (int i = 0; i < pad.buttonCount; ++i) {
        pad.pressed[i] = e.digitalButton[i] != 0;
        pad.value[i] = static_cast<float>(e.analogButton[i]);
    }
    pad.axisCount = std::clamp(e.numAxes, 0, kWebPadMaxAxes);
    for (int i = 0; i < pad.axisCount; ++i) pad.axes[i] = static_cast<float>(e.axis[i]);
    return pad;
}

}  // namespace

bool ko_web_PollGamepad(int unit, Array<float> joyx, Array<float> joyy, Array<float> joyz, Array<bool> buttons) {
    if (unit == 0) SampleGamepads();
    if (unit < 0 || unit >= padCount) return false;
    KoJoyReading r;
    for (int i = 0; i < std::min(buttons.Length(), 32); ++i) r.buttons[i] = buttons[i];
    ko_input_MapWebPad(AsWebPad(pads[unit]), r);
    for (int i = 0; i < std::min(joyx.Length(), 2); ++i) joyx[i] = r.joyX[i];
    for (int i = 0; i < std::min(joyy.Length(), 2); ++i) joyy[i] = r.joyY[i];
    for (int i = 0; i < std::min(joyz.Length(), 2); ++i) joyz[i] = r.joyZ[i];
    for (int i = 0; i < std::min(buttons.Length(), 32); ++i) buttons[i] = r.buttons[i];
    return true;
}

// ============================================================================ installing

void ko_web_InstallCallbacks(KoWebGame* game) {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, game, EM_TRUE, OnKeyDown);
    emscripten_set_keyup_callback(window, game, EM_TRUE, OnKeyUp);
    // Pressed on the canvas; moved and let go anywhere, so a drag that leaves the canvas ends.
    emscripten_set_mousedown_callback(kCanvas, game, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(window, game, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(window, game, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(kCanvas, game, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, game, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, game, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, game, EM_TRUE, OnTouch);
    emscripten_set_visibilitychange_callback(game, EM_TRUE, OnVisibility);
    emscripten_set_blur_callback(window, game, EM_TRUE, OnFocus);
    emscripten_set_focus_callback(window, game, EM_TRUE, OnFocus);
}
