// The desktop host's input on GLFW 3: key, character, mouse-button and cursor callbacks of
// KoGlfwGame turned into the framework's events, joystick polling, and the key release before a
// window is re-created. Events reach the current game (ko_host_game) through its guarded
// KeyEvent and MouseEvent; the translation itself is the input module's (input/glfw_tables.h).
// Depends on: GLFW 3, input/glfw_tables.h, host/glfw_game.h, host/game_host.h.
//
// Sections: init and window change; keys and characters; mouse; joysticks.
#include "host/glfw_input.h"

#include <algorithm>

#include "host/game_host.h"
#include "host/glfw_game.h"
#include "input/glfw_tables.h"

// ============================================================================ init and window change

void ko_input_GlfwInitHints() {
    glfwInitHint(GLFW_JOYSTICK_HAT_BUTTONS, GLFW_FALSE);
}

// Keys held while the window is re-created. The new window knows nothing of them: the key's
// next autorepeat reaches it as a fresh press (and a window switch bound to that key would
// switch again, and again, while it is held), and its release is dropped by GLFW. So a press of
// such a key waits: a repeat soon after shows it was the autorepeat of the held key, and the
// press is dropped; otherwise it is delivered a moment late (and a quick release after it one
// update later still, so that an update sees the key down). After a while the key is ordinary.
namespace {

struct HeldOver {
    double since = -1;      // when the window changed under the held key; negative: not held
    double pressedAt = -1;  // a press waiting for the verdict; negative: none
    int releaseIn = 0;      // updates until a held-back release is delivered; 0: none
};

HeldOver heldOver[GLFW_KEY_LAST + 1];
const double kRepeatGap = 0.12;   // autorepeats follow each other faster than this
const double kHeldOverFor = 2.0;  // longer than any usual autorepeat delay

void DeliverPress(KoGameDelegate* delegate, int key) {
    delegate->KeyEvent(c_KoGameEvent::KeyDown, key);
    if (int control = ko_input_KeyToChar(key)) delegate->KeyEvent(c_KoGameEvent::KeyChar, control);
}

// True when the event is taken care of here.
bool HeldOverKey(KoGame* game, int glfwKey, int action) {
    if (glfwKey < 0 || glfwKey > GLFW_KEY_LAST) return false;
    HeldOver& h = heldOver[glfwKey];
    if (h.since < 0) return false;
    if (glfwGetTime() - h.since > kHeldOverFor && h.pressedAt < 0) {
        h.since = -1;
        return false;
    }
    if (action == GLFW_PRESS) {
        h.pressedAt = glfwGetTime();
        return true;
    }
    bool pending = h.pressedAt >= 0;
    h.since = h.pressedAt = -1;
    if (action == GLFW_REPEAT) return true;  // the press was the held key's autorepeat
    if (!pending || game->Delegate() == nullptr) return false;
    // A real press let go before its verdict: it goes in now, its release after an update.
    DeliverPress(game->Delegate(), ko_input_GlfwTransKey(glfwKey));
    h.releaseIn = 2;
    return true;
}

// At the start of every update (inside it, so no collection step runs here): presses that no
// repeat followed were real and reach the game; held-back releases follow an update later.
void DeliverWaitingKeys(KoGame* game) {
    KoGameDelegate* delegate = game ? game->Delegate() : nullptr;
    if (delegate == nullptr) return;
    double now = glfwGetTime();
    for (int k = GLFW_KEY_SPACE; k <= GLFW_KEY_LAST; ++k) {
        HeldOver& h = heldOver[k];
        if (h.pressedAt >= 0 && now - h.pressedAt >= kRepeatGap) {
            h.since = h.pressedAt = -1;
            DeliverPress(delegate, ko_input_GlfwTransKey(k));
        }
        if (h.releaseIn > 0 && --h.releaseIn == 0)
            delegate->KeyEvent(c_KoGameEvent::KeyUp, ko_input_GlfwTransKey(k));
    }
}

}  // namespace

void ko_input_ReleaseHeldKeys(GLFWwindow* window, KoGame* game) {
    if (window == nullptr || game == nullptr) return;
    for (int k = GLFW_KEY_SPACE; k <= GLFW_KEY_LAST; ++k) {
        int key = ko_input_GlfwTransKey(k);
        if (key != 0 && glfwGetKey(window, k) == GLFW_PRESS) {
            game->KeyEvent(c_KoGameEvent::KeyUp, key);
            heldOver[k] = HeldOver();
            heldOver[k].since = glfwGetTime();
        }
    }
}

// ============================================================================ keys and characters

int KoGlfwGame::TransKey(int glfwKey) {
    return ko_input_GlfwTransKey(glfwKey);
}

// Key repeats are ignored: a held key is one press, and the game reads held keys itself.
void KoGlfwGame::OnKey(GLFWwindow* /*window*/, int glfwKey, int /*scancode*/, int action, int /*mods*/) {
    KoGame* game = ko_host_game;
    int key = TransKey(glfwKey);
    if (game == nullptr || key == 0 || HeldOverKey(game, glfwKey, action)) return;
    if (action == GLFW_RELEASE) {
        game->KeyEvent(c_KoGameEvent::KeyUp, key);
    } else if (action == GLFW_PRESS) {
        game->KeyEvent(c_KoGameEvent::KeyDown, key);
        if (int control = ko_input_KeyToChar(key)) game->KeyEvent(c_KoGameEvent::KeyChar, control);
    }
}

// Printable text comes from here; GLFW drops control codes, which OnKey supplies instead.
void KoGlfwGame::OnChar(GLFWwindow* /*window*/, unsigned int codepoint) {
    if (ko_host_game == nullptr || codepoint > 0x10FFFF) return;
    ko_host_game->KeyEvent(c_KoGameEvent::KeyChar, static_cast<int>(codepoint));
}

// ============================================================================ mouse

namespace {

void CursorToFramebuffer(GLFWwindow* window, double& x, double& y) {
    int winW = 0, winH = 0, fbW = 0, fbH = 0;
    glfwGetWindowSize(window, &winW, &winH);
    glfwGetFramebufferSize(window, &fbW, &fbH);
    x = ko_input_CursorToPixels(x, winW, fbW);
    y = ko_input_CursorToPixels(y, winH, fbH);
}

}  // namespace

void KoGlfwGame::OnMouseButton(GLFWwindow* window, int button, int action, int /*mods*/) {
    if (ko_host_game == nullptr || button < GLFW_MOUSE_BUTTON_LEFT || button > GLFW_MOUSE_BUTTON_MIDDLE)
        return;
    double x = 0, y = 0;
    glfwGetCursorPos(window, &x, &y);
    CursorToFramebuffer(window, x, y);
    if (action == GLFW_RELEASE) {
        ko_host_game->MouseEvent(c_KoGameEvent::MouseUp, button, static_cast<float>(x),
                                 static_cast<float>(y));
    } else if (action == GLFW_PRESS) {
        ko_host_game->MouseEvent(c_KoGameEvent::MouseDown, button, static_cast<float>(x),
                                 static_cast<float>(y));
    }
}

void KoGlfwGame::OnMousePos(GLFWwindow* window, double x, double y) {
    if (ko_host_game == nullptr) return;
    CursorToFramebuffer(window, x, y);
    ko_host_game->MouseEvent(c_KoGameEvent::MouseMove, -1, static_cast<float>(x), static_cast<float>(y));
}

// ============================================================================ joysticks

namespace {

void ReadArrays(const Array<float>& joyx, const Array<float>& joyy, const Array<float>& joyz,
                const Array<bool>& buttons, KoJoyReading& r) {
    for (int i = 0; i < std::min(joyx.Length(), 2); ++i) r.joyX[i] = joyx[i];
    for (int i = 0; i < std::min(joyy.Length(), 2); ++i) r.joyY[i] = joyy[i];
    for (int i = 0; i < std::min(joyz.Length(), 2); ++i) r.joyZ[i] = joyz[i];
    for (int i = 0; i < std::min(buttons.Length(), 32); ++i) r.buttons[i] = buttons[i];
}

void WriteArrays(const KoJoyReading& r, const Array<float>& joyx, const Array<float>& joyy,
                 const Array<float>& joyz, const Array<bool>& buttons) {
    for (int i = 0; i < std::min(joyx.Length(), 2); ++i) joyx[i] = r.joyX[i];
    for (int i = 0; i < std::min(joyy.Length(), 2); ++i) joyy[i] = r.joyY[i];
    for (int i = 0; i < std::min(joyz.Length(), 2); ++i) joyz[i] = r.joyZ[i];
    for (int i = 0; i < std::min(buttons.Length(), 32); ++i) buttons[i] = r.buttons[i];
}

// Pads GLFW knows from its mapping database come in the game's layout; anything else is read
// raw and remapped by its button and axis counts.
void ReadJoystick(int jid, KoJoyReading& r) {
    GLFWgamepadstate pad;
    if (glfwJoystickIsGamepad(jid) && glfwGetGamepadState(jid, &pad)) {
        ko_input_MapGamepad(pad, r);
        return;
    }
    int na = 0, nb = 0, nh = 0;
    const float* axes = glfwGetJoystickAxes(jid, &na);
    const unsigned char* buttons = glfwGetJoystickButtons(jid, &nb);
    const unsigned char* hats = glfwGetJoystickHats(jid, &nh);
    ko_input_MapRawJoystick(axes, na, buttons, nb, hats, nh, r);
}

}  // namespace

bool KoGlfwGame::PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                              Array<bool> buttons) {
    if (port == 0) DeliverWaitingKeys(this);
    if (port < 0 || port > GLFW_JOYSTICK_LAST - GLFW_JOYSTICK_1) return false;
    int jid = GLFW_JOYSTICK_1 + port;
    if (!glfwJoystickPresent(jid)) return false;
    KoJoyReading r;
    ReadArrays(joyx, joyy, joyz, buttons, r);
    ReadJoystick(jid, r);
    WriteArrays(r, joyx, joyy, joyz, buttons);
    return true;
}
