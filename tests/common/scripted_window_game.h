// The real game in a real GLFW window with real OpenGL, driven by the script of
// scripted_steps.h instead of a player. Used by the golden-frame test and by the frame-cost
// benchmark, which must reach the same screens the same way. Run under an X server (xvfb-run).
// Depends on: scripted_steps.h, host/glfw_game.h, host/app.h, host/glfw_input.h (GLFW start-up
// hints), game_boot.h.
// Header only: each program includes it as it needs.
#pragma once

#include <cstdlib>

#include "host/app.h"
#include "host/glfw_game.h"
#include "host/glfw_input.h"
#include "tests/common/game_boot.h"
#include "tests/common/scripted_steps.h"

namespace scripted {

// The desktop host with the clock, joysticks and links made deterministic.
using ScriptedWindowGame = ScriptedHost<KoGlfwGame>;

class Driver : public Steps<ScriptedWindowGame> {
   public:
    // Opens the 640 x 480 window and starts the game on its warning screen, as the program
    // does; false when there is no display. Sound goes to OpenAL Soft's null device unless the
    // caller chose a driver first.
    bool Boot() {
        setenv("ALSOFT_DRIVERS", "null", 0);
        ko_input_GlfwInitHints();
        if (!glfwInit()) return false;
        host = new ScriptedWindowGame();
        host->SetGlfwWindow(kWidth, kHeight, 8, 8, 8, 0, 0, 0, false);
        if (!host->Window()) return false;
        app = testgame::BootGame(host);
        return true;
    }
    void Shutdown() { glfwTerminate(); }
    void Swap() override { glfwSwapBuffers(host->Window()); }
};

}  // namespace scripted
