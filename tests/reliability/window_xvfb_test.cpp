// The window re-created a hundred times (the fullscreen switch, back and forth) by the real
// desktop host in an X server, with the real game on its menu and its pictures from the data
// folder: after every switch the frame drawn is exactly the frame drawn in a window of that size
// before, so every picture made its way into each new OpenGL context.
// Depends on: host/glfw_game.h, host/glfw_input.h, game/myapp.h, graphics/renderer.h,
// tests/common/game_boot.h, reliability_support.h, gtest; runs under xvfb-run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "game/myapp.h"
#include "graphics/renderer.h"
#include "host/app.h"
#include "host/glfw_game.h"
#include "host/glfw_input.h"
#include "tests/common/game_boot.h"
#include "tests/common/keys.h"
#include "tests/reliability/reliability_support.h"

namespace {

const int kSwitches = 100;

struct Frame {
    int w = 0, h = 0;
    std::vector<int> px;
    bool operator==(const Frame& o) const { return w == o.w && h == o.h && px == o.px; }
};

class DesktopGame {
   public:
    DesktopGame() : host(new KoGlfwGame()) {
        app = testgame::CreateGame();  // the window comes after the application, as in the program
        host->SetGlfwWindow(640, 480, 8, 8, 8, 0, 0, 0, false);
        host->StartGame();
    }

    void Update() {
        host->UpdateGame();
        host->RenderGame();
        glfwSwapBuffers(host->Window());
    }

    bool ToMenu() {
        for (int i = 0; i < 600; ++i) {
            if (app->m_Mode == ids::kModeMenu && app->m_LoadStep == 0) {
                for (int k = 0; k < 60; ++k) Update();
                return true;
            }
            if (app->m_Mode == ids::kModeStart) host->KeyEvent(c_KoGameEvent::KeyDown, kKeyEnter);
            Update();
            host->KeyEvent(c_KoGameEvent::KeyUp, kKeyEnter);
            Update();
        }
        return false;
    }

    // Renders the current draw list again (no update, so nothing moves) and reads it back.
    Frame Draw() {
        host->RenderGame();
        Frame f;
        f.w = host->GetDeviceWidth();
        f.h = host->GetDeviceHeight();
        Array<int> pixels(f.w * f.h);
        ko_app__delegate->m_graphics->ReadPixels(pixels, 0, 0, f.w, f.h, 0, f.w);
        f.px.assign(pixels.Data(), pixels.Data() + f.w * f.h);
        glfwSwapBuffers(host->Window());
        return f;
    }

    KoGlfwGame* host;
    c_MyApp* app = nullptr;
};

// Flat rectangles give a handful of colours; the menu's pictures give many.
int Colours(const Frame& f) {
    return static_cast<int>(std::set<int>(f.px.begin(), f.px.end()).size());
}

TEST(WindowRecreation, AHundredNewWindowsAndThePicturesStillDraw) {
    WorkDir dir;
    ASSERT_EQ(symlink(TUMBLETOP_DATA, "data"), 0);
    std::string failure = RunInChild([] {
        setenv("ALSOFT_DRIVERS", "null", 1);
        ko_input_GlfwInitHints();
        if (!glfwInit()) return std::string("no display (run under xvfb-run)");
        DesktopGame game;
        if (!game.ToMenu()) return std::string("the menu never came");
        Frame windowed = game.Draw(), fullscreen;
        if (Colours(windowed) < 32)
            return "the menu drew only " + std::to_string(Colours(windowed)) + " colours";
        for (int i = 1; i <= kSwitches; ++i) {
            int seq = ko_graphics_seq;
            game.app->p_FullscreenFlip();
            if (ko_graphics_seq != seq + 1) return "switch " + std::to_string(i) + " made no new context";
            Frame now = game.Draw();
            const GLFWvidmode* desktop = glfwGetVideoMode(glfwGetPrimaryMonitor());
            bool full = i % 2 == 1;
            if (now.w != (full ? desktop->width : 640) || now.h != (full ? desktop->height : 480)) {
                return "switch " + std::to_string(i) + " gave a " + std::to_string(now.w) + " x " +
                       std::to_string(now.h) + " window";
            }
            Frame& before = full ? fullscreen : windowed;
            if (before.px.empty()) {
                before = now;
                if (Colours(now) < 32)
                    return "the fullscreen menu drew only " + std::to_string(Colours(now)) + " colours";
            } else if (!(now == before)) {
                return "switch " + std::to_string(i) + " drew a different picture";
            }
        }
        glfwTerminate();
        return std::string();
    });
    EXPECT_EQ(failure, "");
}

}  // namespace
