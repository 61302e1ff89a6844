// Per rendered frame of the warning and loading screens in a real window with real OpenGL (run
// it under xvfb-run): wall and process CPU milliseconds for render plus buffer swap, draw calls
// and commands replayed. The game object is the real one, driven through the desktop host.
// Depends on: bench_clock.h, tests/common (files, game start-up), host/glfw_game.h (window and swap),
// host/glfw_input.h (GLFW start-up hints), graphics/gl_calls.h (draw-call counter).
#include <cstdio>

#include "bench/game/bench_clock.h"
#include "tests/common/files.h"
#include "tests/common/game_boot.h"
#include "graphics/gl_calls.h"
#include "host/glfw_game.h"
#include "host/glfw_input.h"

namespace {

struct FrameFigures {
    double wallMs = 0, cpuMs = 0;
    long drawCalls = 0;
    int commands = 0;
};

// Renders `frames` frames, each with `updates` updates before it.
FrameFigures MeasureFrames(KoGlfwGame* game, c_MyApp* app, int frames, int updates) {
    FrameFigures f;
    for (int i = 0; i < frames; ++i) {
        for (int u = 0; u < updates; ++u) game->UpdateGame();
        long calls = ko_gl_DrawCalls();
        double wall = WallMs(), cpu = CpuMs();
        game->RenderGame();
        glfwSwapBuffers(game->Window());
        f.wallMs += WallMs() - wall;
        f.cpuMs += CpuMs() - cpu;
        f.drawCalls += ko_gl_DrawCalls() - calls;
        f.commands += app->m_DrawCount / 15;
        glfwPollEvents();
    }
    f.wallMs /= frames;
    f.cpuMs /= frames;
    f.drawCalls /= frames;
    f.commands /= frames;
    return f;
}

void Report(const char* what, const FrameFigures& f) {
    printf("%-36s %7.3f ms wall %7.3f ms CPU %6ld draw calls %6d commands replayed\n", what, f.wallMs,
           f.cpuMs, f.drawCalls, f.commands);
}

}  // namespace

int main() {
    testfs::EnterProcessScratchDir(TUMBLETOP_DATA);
    if (!BenchHasData()) printf("(no generated data found: images are empty slots)\n");
    setenv("ALSOFT_DRIVERS", "null", 0);  // figures for the picture only; no sound card needed
    ko_input_GlfwInitHints();
    if (!glfwInit()) {
        printf("no display: run under xvfb-run\n");
        return 1;
    }
    KoGlfwGame* game = new KoGlfwGame();
    game->SetGlfwWindow(640, 480, 8, 8, 8, 0, 0, 0, false);
    c_MyApp* app = testgame::BootGame(game);

    MeasureFrames(game, app, 20, 1);
    Report("warning screen, per frame", MeasureFrames(game, app, 600, 1));

    app->p_Reload();
    Report("loading screen while loading (25)", MeasureFrames(game, app, 25, 1));
    app->p_Reload();
    app->m_LoadStep = 0;  // the loading screen stays up with no further stage
    app->p_LoadingScreen();
    app->m_Mode = 0;
    Report("loading screen, per frame", MeasureFrames(game, app, 600, 0));
    glfwTerminate();
    return 0;
}
