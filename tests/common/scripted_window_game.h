// The real game in a real GLFW window with real OpenGL, driven by a script instead of a player:
// a clock that moves only when the script runs an update (so a room seeded from the clock is
// always the same room), no joysticks, key presses delivered through the host's guarded entry
// points as the window callbacks deliver them, and exactly one update and one render per frame.
// Used by the golden-frame test and by the frame-cost benchmark, which must reach the same
// screens the same way. Run under an X server (xvfb-run).
// Depends on: host/glfw_game.h, host/app.h, game/myapp.h, graphics/renderer.h (read-back),
// host/glfw_input.h (GLFW start-up hints), game_boot.h, keys.h.
// Header only: each program includes it as it needs.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/myapp.h"
#include "graphics/renderer.h"
#include "host/app.h"
#include "host/glfw_game.h"
#include "host/glfw_input.h"
#include "tests/common/game_boot.h"
#include "tests/common/keys.h"

namespace scripted {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// The clock moves by one update at 60 a second: 50/3 ms, kept exact in thirds of a millisecond.
constexpr int kThirdsPerUpdate = 50;
// The clock reading when a game starts, which seeds the room: any fixed value gives a fixed room.
constexpr int kRoomSeedMs = 123456;
// Updates that bring the warning screen's fade-in and the menu's slide to rest.
constexpr int kWarningSettle = 60;
constexpr int kMenuSettle = 150;

// The desktop host with the clock, joysticks and links made deterministic.
class ScriptedWindowGame : public KoGlfwGame {
   public:
    int Millisecs() override { return clockThirds / 3; }
    void SetClockMs(int ms) { clockThirds = ms * 3; }
    void Advance() { clockThirds += kThirdsPerUpdate; }
    bool PollJoystick(int, Array<float>, Array<float>, Array<float>, Array<bool>) override { return false; }
    void OpenUrl(String) override {}

   private:
    long long clockThirds = 0;
};

class Driver {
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

    // One update, one render into the back buffer (left there for ReadFrame), no swap.
    void UpdateAndRender() {
        host->Advance();
        host->UpdateGame();
        host->RenderGame();
    }
    void Swap() { glfwSwapBuffers(host->Window()); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            UpdateAndRender();
            Swap();
        }
    }
    // A key held for one frame and released for one frame.
    void Press(int key) {
        host->KeyEvent(c_KoGameEvent::KeyDown, key);
        Frames(1);
        host->KeyEvent(c_KoGameEvent::KeyUp, key);
        Frames(1);
    }

    // The frame just rendered, read back from the window through the renderer: one 0xAARRGGBB
    // int per pixel, rows from the top.
    std::vector<unsigned> ReadFrame() {
        Array<int> px(kWidth * kHeight);
        ko_app__delegate->m_graphics->ReadPixels(px, 0, 0, kWidth, kHeight, 0, kWidth);
        return std::vector<unsigned>(reinterpret_cast<const unsigned*>(px.Data()),
                                     reinterpret_cast<const unsigned*>(px.Data()) + px.Length());
    }

    // ---- the way through the game, screen by screen ---------------------------------------

    // From the warning screen: Enter, then the loader's first `stages` updates.
    void StartLoading(int stages) {
        Press(kKeyEnter);
        Frames(stages);
    }
    // From anywhere in the loader: run it out and let the menu slide to rest.
    void FinishLoadingToMenu() {
        for (int i = 0; i < 200 && app->m_LoadStep > 0; ++i) Frames(1);
        Frames(kMenuSettle);
    }
    // From the menu at rest on its first difficulty: start that game with the fixed room seed
    // and let the room come in.
    void StartGame(int settle) {
        host->SetClockMs(kRoomSeedMs);
        Press(kKeyEnter);
        for (int i = 0; i < 100 && app->m_Mode != ids::kModePlay; ++i) Frames(1);
        Frames(settle);
    }

    ScriptedWindowGame* host = nullptr;
    c_MyApp* app = nullptr;
};

}  // namespace scripted
