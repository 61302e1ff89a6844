// The desktop host's input on GLFW 3: the KoGlfwGame key, character, mouse and joystick members
// are defined in glfw_input.cpp (declared in host/glfw_game.h); this header adds the two calls
// the host makes around GLFW's start and the window's life. The GLFW-free rules they apply are
// the input module's (input/glfw_tables.h).
// Depends on: <GLFW/glfw3.h>, input/glfw_tables.h (the translation rules), host/game_host.h.
#pragma once

#include <GLFW/glfw3.h>

class KoGame;

// Sets the GLFW init hints the joystick reading relies on (hats reported apart from the
// buttons, so the first hat can be placed as the d-pad). Call it right before glfwInit.
void ko_input_GlfwInitHints();

// Sends a key-up to `game` for every translated key GLFW still reports held in `window`. The
// host calls it before it destroys a window, so no key stays down across a window change.
void ko_input_ReleaseHeldKeys(GLFWwindow* window, KoGame* game);
