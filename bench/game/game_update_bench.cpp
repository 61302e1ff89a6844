// Headless figures for the game object: microseconds per update on the start screen, the
// loader and the play screen, collector bytes allocated per steady update (the design
// allocates nothing per frame), and the cost of replaying the list with GL switched off.
// Depends on: bench_clock.h, tests/common (files, game start-up), host/headless.h, graphics/gl_calls.h,
// runtime (gc counters).
#include <cstdio>
#include <functional>

#include "bench/game/bench_clock.h"
#include "tests/common/files.h"
#include "tests/common/game_boot.h"
#include "graphics/gl_calls.h"
#include "host/headless.h"

namespace {

struct Figures {
    double usPerUpdate;
    double bytesPerUpdate;
};

// Runs `count` updates through the delegate (input begin, p_OnUpdate, input end), with no
// collection step in between so that the allocation counter only grows.
Figures MeasureUpdates(int count) {
    long long bytes = 0;
    double start = WallMs();
    for (int i = 0; i < count; ++i) {
        int before = gc_new_bytes;
        ko_app__delegate->UpdateGame();
        bytes += gc_new_bytes - before;
        if (i % 64 == 63) gc_collect();
    }
    double ms = WallMs() - start;
    return {ms * 1000.0 / count, static_cast<double>(bytes) / count};
}

void Report(const char* what, const Figures& f) {
    printf("%-34s %9.2f us/update %10.1f collector bytes/update\n", what, f.usPerUpdate, f.bytesPerUpdate);
}

void ReportRender(const char* what, KoHeadlessGame* host, c_MyApp* app, int frames) {
    ko_gl_ResetDrawCalls();
    double start = WallMs();
    host->RunRenders(frames);
    double ms = WallMs() - start;
    printf("%-34s %9.2f us/render  %6ld draw calls/frame  %5d commands replayed\n", what,
           ms * 1000.0 / frames, ko_gl_DrawCalls() / frames, app->m_DrawCount / 15);
}

}  // namespace

int main() {
    testfs::EnterProcessScratchDir(TUMBLETOP_DATA);
    if (!BenchHasData()) printf("(no generated data found: images and sounds are empty slots)\n");
    KoHeadlessGame* host = new KoHeadlessGame();
    c_MyApp* app = testgame::BootGame(host);
    host->RunRenders(1);

    // Start screen, steady.
    MeasureUpdates(100);
    Report("start screen", MeasureUpdates(20000));
    ReportRender("start screen render (GL off)", host, app, 2000);

    // Loader: 25 updates per load, repeated.
    const int loads = 20;
    double loaderUs = 0, loaderBytes = 0;
    for (int i = 0; i < loads; ++i) {
        app->p_Reload();
        Figures f = MeasureUpdates(25);
        loaderUs += f.usPerUpdate / loads;
        loaderBytes += f.bytesPerUpdate / loads;
    }
    Report("loader (25 stages, loading files)", {loaderUs, loaderBytes});
    // The loading screen's own drawing, with no stage behind it.
    {
        int before = gc_new_bytes;
        const int calls = 20000;
        double start = WallMs();
        for (int i = 0; i < calls; ++i) app->p_LoadingScreen();
        double ms = WallMs() - start;
        Report("loading screen drawing alone",
               {ms * 1000.0 / calls, static_cast<double>(gc_new_bytes - before) / calls});
    }
    ReportRender("loading screen render (GL off)", host, app, 2000);

    // Play screen: a new game at the middle difficulty, then steady frames with no input.
    app->m_Mode = ids::kModeNewGame;
    MeasureUpdates(200);
    if (app->m_Mode == ids::kModePlay) {
        Report("play screen", MeasureUpdates(20000));
        ReportRender("play screen render (GL off)", host, app, 2000);
    } else {
        printf("play screen: not reached (mode %d)\n", app->m_Mode);
    }
    return 0;
}
