// The input tests' probe: a GLFW window with no graphics context that carries the host's input
// callbacks, focused inside the test's X server, over a host game whose delegate routes key and
// mouse events straight to a fresh input device (as the framework's delegate does). Real X
// input (xdotool) sent to the window then shows in the device.
// Depends on: host/game_host.h, host/glfw_game.h (the callbacks), host/glfw_input.h (GLFW
// start-up hints), input/input_device.h, xvfb_helpers.h, GoogleTest. Run under xvfb-run.
#pragma once

#include <functional>
#include <string>

#include "host/game_host.h"
#include "host/glfw_game.h"

namespace probe {

struct Window {
    GLFWwindow* window = nullptr;
    std::string id;  // the X window's id, for xdotool
};

// Starts GLFW and `game` with the probe delegate and a fresh input device, then opens a
// 320 x 240 window titled `title` and waits until it has the focus. Call from SetUpTestSuite
// inside ASSERT_NO_FATAL_FAILURE.
void Open(KoGame* game, const char* title, Window* out);
// Closes the window and ends GLFW.
void Close(Window* probe);

// Lets GLFW deliver events until `done` holds; gives up after `rounds` waits of 25 ms.
bool Pump(const std::function<bool()>& done, int rounds = 200);

}  // namespace probe
