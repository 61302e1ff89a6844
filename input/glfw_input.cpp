// The desktop host's input on GLFW 3: key, character, mouse-button and cursor callbacks of
// KoGlfwGame turned into the framework's events, joystick polling, and the key release before a
// window is re-created. Events reach the current game (ko_host_game) through its guarded
// KeyEvent and MouseEvent.
// Depends on: GLFW 3, input/glfw_tables.h, host/glfw_game.h, host/game_host.h.
//
// Sections: init and window change; keys and characters; mouse; joysticks.
#include "input/glfw_input.h"

#include <algorithm>

#include "host/game_host.h"
#include "host/glfw_game.h"
#include "input/glfw_tables.h"

// ============================================================================ init and window change

void ko_input_GlfwInitHints() {
    glfwInitHint(GLFW_JOYSTICK_HAT_BUTTONS, GLFW_FALSE);
}

void ko_input_ReleaseHeldKeys(GLFWwindow* window, KoGame* game) {
    if (window == nullptr || game == nullptr) return;
    for (int k = GLFW_KEY_SPACE; k <= GLFW_KEY_LAST; ++k) {
        int key = ko_input_GlfwTransKey(k);
        if (key != 0 && glfwGetKey(window, k) == GLFW_PRESS) game->KeyEvent(2, key);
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
    if (game == nullptr || key == 0) return;
    if (action == GLFW_RELEASE) {
        game->KeyEvent(2, key);
    } else if (action == GLFW_PRESS) {
        game->KeyEvent(1, key);
        if (int control = ko_input_KeyToChar(key)) game->KeyEvent(3, control);
    }
}

// Printable text comes from here; GLFW drops control codes, which OnKey supplies instead.
void KoGlfwGame::OnChar(GLFWwindow* /*window*/, unsigned int codepoint) {
    if (ko_host_game == nullptr || codepoint > 0x10FFFF) return;
    ko_host_game->KeyEvent(3, static_cast<int>(codepoint));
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
        ko_host_game->MouseEvent(5, button, static_cast<float>(x), static_cast<float>(y));
    } else if (action == GLFW_PRESS) {
        ko_host_game->MouseEvent(4, button, static_cast<float>(x), static_cast<float>(y));
    }
}

void KoGlfwGame::OnMousePos(GLFWwindow* window, double x, double y) {
    if (ko_host_game == nullptr) return;
    CursorToFramebuffer(window, x, y);
    ko_host_game->MouseEvent(6, -1, static_cast<float>(x), static_cast<float>(y));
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
    if (port < 0 || port > GLFW_JOYSTICK_LAST - GLFW_JOYSTICK_1) return false;
    int jid = GLFW_JOYSTICK_1 + port;
    if (!glfwJoystickPresent(jid)) return false;
    KoJoyReading r;
    ReadArrays(joyx, joyy, joyz, buttons, r);
    ReadJoystick(jid, r);
    WriteArrays(r, joyx, joyy, joyz, buttons);
    return true;
}
