// The scripted way through the real game, whichever host draws it: a clock that moves only
// when the script runs an update (so a room seeded from the clock is always the same room), no
// joysticks or links, key presses delivered through the host's guarded entry points as its
// input callbacks deliver them, and exactly one update and one render per frame. The desktop's
// scripted window (scripted_window_game.h) and the browser's golden walk (tests/web) build on it.
// Depends on: host/game_host.h (KoGame), game/myapp.h, graphics/renderer.h (read-back), keys.h.
// Header only: each program includes it as it needs.
#pragma once

#include <vector>

#include "game/myapp.h"
#include "graphics/renderer.h"
#include "host/game_host.h"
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

// A host (any KoGame) with the clock, joysticks and links made deterministic.
template <class Host>
class ScriptedHost : public Host {
   public:
    int Millisecs() override { return static_cast<int>(clockThirds / 3); }
    void SetClockMs(int ms) { clockThirds = ms * 3LL; }
    void Advance() { clockThirds += kThirdsPerUpdate; }
    bool PollJoystick(int, Array<float>, Array<float>, Array<float>, Array<bool>) override { return false; }
    void OpenUrl(String) override {}

   private:
    long long clockThirds = 0;
};

// The steps of the script on a booted host; Swap shows the frame where the host has to be told.
template <class Host>
class Steps {
   public:
    virtual ~Steps() = default;
    virtual void Swap() {}

    // One update, one render into the back buffer (left there for ReadFrame), no swap.
    void UpdateAndRender() {
        host->Advance();
        host->UpdateGame();
        host->RenderGame();
    }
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

    // The frame just rendered, read back through the renderer: one 0xAARRGGBB int per pixel,
    // rows from the top.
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

    Host* host = nullptr;
    c_MyApp* app = nullptr;
};

}  // namespace scripted
