// What a frame of the real game costs in a real window with real OpenGL (run it under xvfb-run;
// bench/game/frame_cost.sh runs it beside the reference batcher). The game is walked by the same
// script as the golden-frame test: warning screen, loader, menu, a game in a room of a fixed seed,
// the pause panel, game over, the menu again. Prints one line of key=value figures per part:
//   screen=warning|menu|play  draw calls, main-thread CPU ms (update + render + swap, and render +
//                             swap alone), process CPU ms, wall ms, collector bytes per frame,
//                             frames run back to back
//   screen=play-paced         the same for play frames paced at 60 a second as in the game
//   loader                    main-thread CPU ms of every loader stage's update: the longest
//                             (and which), the sum
//   start                     the same for the updates that start a game (room, music)
//   memory                    resident MiB on each screen, and the peak through the whole game
// With --shape it prints instead what one steady play frame draws: quads (rectangles and
// images), other primitives, the pixel area of the quads, and the side of the square sprite
// that gives the same area over the same number of quads (the reference batcher's -s).
// Depends on: tests/common/scripted_window_game.h and files.h, graphics/gl_calls.h (draw-call counter),
// graphics/graphics.h (device switch), runtime (collector counters), POSIX (/proc).
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "graphics/gl_calls.h"
#include "graphics/graphics.h"
#include "tests/common/files.h"
#include "tests/common/scripted_window_game.h"

namespace {

// ==================================================================== clocks and memory

double Seconds(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}
double ThreadMs() {
    return Seconds(CLOCK_THREAD_CPUTIME_ID) * 1e3;
}
double ProcessMs() {
    return Seconds(CLOCK_PROCESS_CPUTIME_ID) * 1e3;
}
double WallMs() {
    return Seconds(CLOCK_MONOTONIC) * 1e3;
}

// A "Vm...:" field of /proc/self/status in MiB.
double StatusMib(const char* field) {
    FILE* f = fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    double kib = -1;
    size_t n = strlen(field);
    while (fgets(line, sizeof line, f)) {
        if (strncmp(line, field, n) == 0) kib = atof(line + n + 1);
    }
    fclose(f);
    return kib / 1024.0;
}

// ==================================================================== steady frames

constexpr int kSteadyFrames = 300;
// Paced frames: one every 1/60 s as the main loop runs them, the thread asleep in between.
constexpr int kPacedFrames = 120;
constexpr double kFramePeriodMs = 1000.0 / 60.0;
constexpr int kWarmFrames = 20;

struct Figures {
    double mainMs = 0, renderMs = 0, cpuMs = 0, wallMs = 0, draws = 0, gcBytes = 0;
};

void SleepUntilMs(double wallMs) {
    timespec t;
    t.tv_sec = static_cast<time_t>(wallMs / 1e3);
    t.tv_nsec = static_cast<long>((wallMs - t.tv_sec * 1e3) * 1e6);
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr);
}

// Runs `frames` frames as the main loop would (update, render, swap, events) and averages;
// back to back, or paced at 60 a second (a sleep after each frame, so caches go cold between
// frames as they do in the game).
Figures Measure(scripted::Driver& d, int frames, bool paced = false) {
    Figures f;
    long draws0 = ko_gl_DrawCalls();
    double cpu0 = ProcessMs(), wall0 = WallMs();
    for (int i = 0; i < frames; ++i) {
        if (paced) SleepUntilMs(wall0 + i * kFramePeriodMs);
        int bytes0 = gc_new_bytes;
        double t0 = ThreadMs();
        d.host->Advance();
        d.host->UpdateGame();
        double t1 = ThreadMs();
        d.host->RenderGame();
        d.Swap();
        glfwPollEvents();
        double t2 = ThreadMs();
        f.mainMs += t2 - t0;
        f.renderMs += t2 - t1;
        // A full collection starts the count again from zero.
        f.gcBytes += gc_new_bytes >= bytes0 ? gc_new_bytes - bytes0 : gc_new_bytes;
    }
    f.cpuMs = (ProcessMs() - cpu0) / frames;
    f.wallMs = (WallMs() - wall0) / frames;
    f.draws = double(ko_gl_DrawCalls() - draws0) / frames;
    f.mainMs /= frames;
    f.renderMs /= frames;
    f.gcBytes /= frames;
    return f;
}

void Report(const char* screen, scripted::Driver& d, bool paced = false) {
    d.Frames(kWarmFrames);
    int frames = paced ? kPacedFrames : kSteadyFrames;
    Figures f = Measure(d, frames, paced);
    printf(
        "impl=tumbletop screen=%s%s frames=%d draws_per_frame=%.2f main_ms=%.3f render_main_ms=%.3f "
        "cpu_ms=%.3f wall_ms=%.3f gc_bytes_per_frame=%.1f rss_mib=%.1f\n",
        screen, paced ? "-paced" : "", frames, f.draws, f.mainMs, f.renderMs, f.cpuMs, f.wallMs, f.gcBytes,
        StatusMib("VmRSS"));
    fflush(stdout);
}

// ==================================================================== the loader

struct Longest {
    double ms = 0, totalMs = 0;
    int updates = 0, step = 0;  // step: the loader's stage number when the longest ran
};

// Holds `key` for the first update and runs updates (each with its render and swap) while
// `going` says so, at most `limit`, timing every update on this thread.
template <class Going>
Longest TimeUpdates(scripted::Driver& d, int key, int limit, Going going) {
    Longest l;
    d.host->KeyEvent(c_KoGameEvent::KeyDown, key);
    for (int i = 0; i < limit && (i == 0 || going()); ++i) {
        int step = d.app->m_LoadStep;
        double t0 = ThreadMs();
        d.host->Advance();
        d.host->UpdateGame();
        double ms = ThreadMs() - t0;
        d.host->RenderGame();
        d.Swap();
        if (i == 0) d.host->KeyEvent(c_KoGameEvent::KeyUp, key);
        ++l.updates;
        l.totalMs += ms;
        if (ms > l.ms) {
            l.ms = ms;
            l.step = step;
        }
    }
    return l;
}

// Enter on the warning screen, then the loader to its end and the menu's first update.
void ReportLoader(scripted::Driver& d) {
    Longest l = TimeUpdates(d, kKeyEnter, 200,
                            [&] { return d.app->m_LoadStep > 0 || d.app->m_Mode != ids::kModeMenu; });
    printf("impl=tumbletop loader updates=%d longest_stage_ms=%.3f longest_stage=%d total_ms=%.3f\n",
           l.updates, l.ms, l.step, l.totalMs);
    fflush(stdout);
}

// Enter on the menu's first difficulty, in the room of the fixed seed: the updates up to the
// first one of play, where the room is built and the music starts.
void ReportGameStart(scripted::Driver& d) {
    d.host->SetClockMs(scripted::kRoomSeedMs);
    Longest l = TimeUpdates(d, kKeyEnter, 100, [&] { return d.app->m_Mode != ids::kModePlay; });
    printf("impl=tumbletop start updates=%d longest_update_ms=%.3f total_ms=%.3f\n", l.updates, l.ms,
           l.totalMs);
    fflush(stdout);
}

// ==================================================================== what a play frame draws

// The renderer with a tally of what reaches it: quads and their pixel area on the window.
class CountingGraphics : public gxtkGraphics {
   public:
    using gxtkGraphics::gxtkGraphics;
    long quads = 0, others = 0;
    double area = 0;

    int DrawRect(float x, float y, float w, float h) override {
        Quad(x, y, w, h);
        return gxtkGraphics::DrawRect(x, y, w, h);
    }
    int DrawSurface(gxtkSurface* s, float x, float y) override {
        if (s) Quad(x, y, float(s->width), float(s->height));
        return gxtkGraphics::DrawSurface(s, x, y);
    }
    int DrawSurface2(gxtkSurface* s, float x, float y, int sx, int sy, int sw, int sh) override {
        Quad(x, y, float(sw), float(sh));
        return gxtkGraphics::DrawSurface2(s, x, y, sx, sy, sw, sh);
    }
    int DrawPoint(float x, float y) override {
        ++others;
        return gxtkGraphics::DrawPoint(x, y);
    }
    int DrawLine(float x1, float y1, float x2, float y2) override {
        ++others;
        return gxtkGraphics::DrawLine(x1, y1, x2, y2);
    }
    int DrawOval(float x, float y, float w, float h) override {
        ++others;
        return gxtkGraphics::DrawOval(x, y, w, h);
    }
    int DrawPoly(Array<float> xy) override {
        ++others;
        return gxtkGraphics::DrawPoly(xy);
    }
    int DrawPoly2(Array<float> xyuv, gxtkSurface* s, int sx, int sy) override {
        ++others;
        return gxtkGraphics::DrawPoly2(xyuv, s, sx, sy);
    }

   private:
    // Area after the current matrix; unrotated quads are clipped to the window first.
    void Quad(float x, float y, float w, float h) {
        ++quads;
        float det = std::fabs(ix * jy - iy * jx);
        if (iy == 0 && jx == 0) {
            float x0 = ix * x + tx, x1 = ix * (x + w) + tx, y0 = jy * y + ty, y1 = jy * (y + h) + ty;
            float cx =
                std::max(0.0f, std::min(std::max(x0, x1), float(width)) - std::max(std::min(x0, x1), 0.0f));
            float cy =
                std::max(0.0f, std::min(std::max(y0, y1), float(height)) - std::max(std::min(y0, y1), 0.0f));
            area += double(cx) * cy;
        } else {
            area += double(det) * std::fabs(w * h);
        }
    }
};

void ReportShape(scripted::Driver& d) {
    CountingGraphics* counter = new CountingGraphics(d.host);
    gc_assign(ko_app__delegate->m_graphics, static_cast<gxtkGraphics*>(counter));
    ko_graphics_SetGraphicsDevice(counter);
    d.Frames(scripted::kWarningSettle);
    d.StartLoading(0);
    d.FinishLoadingToMenu();
    d.StartGame(90);
    counter->quads = counter->others = 0;
    counter->area = 0;
    d.Frames(1);
    int side = int(std::lround(std::sqrt(counter->area / std::max(1L, counter->quads))));
    printf("quads=%ld others=%ld area=%.0f side=%d\n", counter->quads, counter->others, counter->area, side);
}

// ==================================================================== a whole game

// Plays on from the steady play frames: walks right every half second for a while (the reels
// turn, the hero may die), then quits through the pause panel and waits on the menu again.
// Returns the score the game ended with.
int PlayThrough(scripted::Driver& d, double* playMib) {
    constexpr int kSteps = 30, kFramesPerStep = 30, kBackToMenu = 400;
    for (int i = 0; i < kSteps && d.app->m_Mode == ids::kModePlay; ++i) {
        d.Press(kKeyRight);
        d.Frames(kFramesPerStep);
    }
    *playMib = std::max(*playMib, StatusMib("VmRSS"));
    int score = d.app->m_Score;
    if (d.app->m_Mode == ids::kModePlay && d.app->m_GameOver == 0) {
        d.Press(kKeyEscape);
        d.Frames(30);
        d.Press(kKeyLeft);
        d.Press(kKeyEnter);
    }
    for (int i = 0; i < kBackToMenu && d.app->m_Mode != ids::kModeMenu; ++i) d.Frames(1);
    d.Frames(scripted::kMenuSettle);
    return score;
}

}  // namespace

int main(int argc, char** argv) {
    bool shape = argc > 1 && strcmp(argv[1], "--shape") == 0;
    testfs::EnterProcessScratchDir(TUMBLETOP_DATA);
    scripted::Driver d;
    if (!d.Boot()) {
        fprintf(stderr, "no display: run under xvfb-run\n");
        return 1;
    }
    if (shape) {
        ReportShape(d);
        d.Shutdown();
        return 0;
    }
    d.Frames(scripted::kWarningSettle);
    Report("warning", d);
    double warningMib = StatusMib("VmRSS");
    ReportLoader(d);
    d.FinishLoadingToMenu();
    Report("menu", d);
    double menuMib = StatusMib("VmRSS");
    ReportGameStart(d);
    d.Frames(90);
    Report("play", d);
    Report("play", d, true);
    double playMib = StatusMib("VmRSS");
    int score = PlayThrough(d, &playMib);
    printf(
        "impl=tumbletop memory warning_mib=%.1f menu_mib=%.1f play_mib=%.1f after_game_mib=%.1f "
        "peak_mib=%.1f score=%d\n",
        warningMib, menuMib, playMib, StatusMib("VmRSS"), StatusMib("VmHWM"), score);
    d.Shutdown();
    return 0;
}
