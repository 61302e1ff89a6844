// sprite_bench.cpp: the renderer's sprite benchmark. N sprites of 16 x 16 cut from one 256 x 256
// RGBA atlas, drawn 32 x 32 (or 1 x 1 with -s 1, to take pixel fill out), all moving every frame,
// in a 640 x 480 window with vsync off; 20 unmeasured frames, then F measured ones. Prints the
// mean process CPU, main-thread CPU and wall milliseconds per frame and the draw calls per frame.
//
// Sprites go through the graphics module as the game draws them (ko_graphics_DrawImage2 with the
// frame's scale), or with --device straight to the renderer (SetMatrix + DrawSurface2).
// Depends on: graphics/, tests/common/null_port.h (its own port), GLFW 3 (the benchmark opens its own
// window).
//
// Sections: options | scene | timing | main
#include <GLFW/glfw3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "graphics/gl_calls.h"
#include "graphics/graphics.h"
#include "tests/common/null_port.h"

// ================================================================ options =======================

struct Options {
    int sprites = 2000;
    int frames = 300;
    int warmup = 20;
    int size = 32;
    unsigned seed = 1;
    bool device = false;
    bool null = false;  // no window, GL null mode: only our own per-sprite work is timed
};

static Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!strcmp(a, "--device") || !strcmp(a, "--null")) {
            (a[2] == 'd' ? o.device : o.null) = true;
            continue;
        }
        if (!v) {
            fprintf(stderr,
                    "usage: %s [-n sprites] [-f frames] [-w warmup] [-s px] [--seed k] [--device] [--null]\n",
                    argv[0]);
            exit(2);
        }
        if (!strcmp(a, "-n"))
            o.sprites = atoi(v);
        else if (!strcmp(a, "-f"))
            o.frames = atoi(v);
        else if (!strcmp(a, "-w"))
            o.warmup = atoi(v);
        else if (!strcmp(a, "-s"))
            o.size = atoi(v);
        else if (!strcmp(a, "--seed"))
            o.seed = (unsigned)strtoul(v, nullptr, 10);
        else {
            fprintf(stderr, "unknown option %s\n", a);
            exit(2);
        }
        ++i;
    }
    return o;
}

// ================================================================ scene =========================

static const int kWidth = 640, kHeight = 480;
static const int kAtlas = 256, kTile = 16, kTilesPerRow = kAtlas / kTile;

// xorshift32; the seed 0 would stick at 0, so it is replaced.
struct XorShift {
    uint32_t state;
    explicit XorShift(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float Unit() { return (Next() >> 8) * (1.0f / 16777216.0f); }
};

// Tile t: a disc in its own colour, a half-transparent rim, a white dot off-centre (so a flipped
// texture would show), transparent corners. ARGB, not premultiplied: the surface does that.
static std::vector<int> AtlasPixels() {
    std::vector<int> argb(kAtlas * kAtlas, 0);
    for (int t = 0; t < kTilesPerRow * kTilesPerRow; ++t) {
        unsigned r = 64 + (t * 37) % 192, g = 64 + (t * 91) % 192, b = 64 + (t * 53) % 192;
        int ox = (t % kTilesPerRow) * kTile, oy = (t / kTilesPerRow) * kTile;
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x) {
                float dx = x + 0.5f - 8, dy = y + 0.5f - 8, d2 = dx * dx + dy * dy;
                unsigned a = d2 < 36 ? 255 : d2 < 56 ? 128 : 0;
                unsigned rr = r, gg = g, bb = b;
                if (x == 4 && y == 4) rr = gg = bb = 255;
                argb[(oy + y) * kAtlas + ox + x] = (int)(a << 24 | rr << 16 | gg << 8 | bb);
            }
    }
    return argb;
}

struct Sprite {
    float x, y, vx, vy;
    int tile;
};

static std::vector<Sprite> MakeSprites(const Options& o) {
    XorShift rng(o.seed);
    std::vector<Sprite> sprites(o.sprites);
    for (Sprite& s : sprites) {
        s.x = rng.Unit() * (kWidth - o.size);
        s.y = rng.Unit() * (kHeight - o.size);
        s.vx = rng.Unit() * 4.0f - 2.0f;
        s.vy = rng.Unit() * 4.0f - 2.0f;
        s.tile = (int)(rng.Next() % (kTilesPerRow * kTilesPerRow));
    }
    return sprites;
}

// One step for every sprite, bouncing off the window edges.
static void MoveSprites(std::vector<Sprite>& sprites, int size) {
    const float maxX = (float)(kWidth - size), maxY = (float)(kHeight - size);
    for (Sprite& s : sprites) {
        s.x += s.vx;
        s.y += s.vy;
        if (s.x < 0)
            s.x = -s.x, s.vx = -s.vx;
        else if (s.x > maxX)
            s.x = 2 * maxX - s.x, s.vx = -s.vx;
        if (s.y < 0)
            s.y = -s.y, s.vy = -s.vy;
        else if (s.y > maxY)
            s.y = 2 * maxY - s.y, s.vy = -s.vy;
    }
}

// ================================================================ timing ========================

static double Seconds(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

struct Stopwatch {
    double wall = 0, process = 0, thread = 0;
    void Start() {
        wall = Seconds(CLOCK_MONOTONIC);
        process = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        thread = Seconds(CLOCK_THREAD_CPUTIME_ID);
    }
};

// ================================================================ main ==========================

// The port the renderer asks for its window size and the surfaces for the context's number.
class BenchPort : public NullPort {
   public:
    int seq = 0;
    int GetDeviceWidth() override { return kWidth; }
    int GetDeviceHeight() override { return kHeight; }
    int GraphicsSeq() override { return seq; }
};

BenchPort benchPort;

static GLFWwindow* OpenWindow() {
    if (!glfwInit()) return nullptr;
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(kWidth, kHeight, "sprite bench", nullptr, nullptr);
    if (!window) return nullptr;
    glfwMakeContextCurrent(window);
    glfwSwapInterval(0);
    ++benchPort.seq;  // as the host does for every new context
    return window;
}

static void DrawScene(gxtkGraphics* dev, c_Image* atlas, const std::vector<Sprite>& sprites,
                      const Options& o) {
    float scale = (float)o.size / kTile;
    if (o.device) {
        gxtkSurface* surface = atlas->m_surface;
        for (const Sprite& s : sprites) {
            c_Frame* f = atlas->m_frames[s.tile];
            dev->SetMatrix(scale, 0, 0, scale, s.x, s.y);
            dev->DrawSurface2(surface, 0, 0, f->m_x, f->m_y, kTile, kTile);
        }
    } else {
        for (const Sprite& s : sprites) ko_graphics_DrawImage2(atlas, s.x, s.y, 0, scale, scale, s.tile);
    }
}

int main(int argc, char** argv) {
    Options o = ParseOptions(argc, argv);
    GLFWwindow* window = o.null ? nullptr : OpenWindow();
    if (!o.null && !window) return 1;
    ko_gl_SetNullMode(o.null);

    ko_graphics_Init();
    gxtkGraphics* dev = new gxtkGraphics(&benchPort);
    ko_graphics_SetGraphicsDevice(dev);
    gxtkSurface* surface = dev->CreateSurface(kAtlas, kAtlas);
    std::vector<int> argb = AtlasPixels();
    Array<int> pixels(argb.data(), (int)argb.size());
    dev->WritePixels2(surface, pixels, 0, 0, kAtlas, kAtlas, 0, kAtlas);
    c_Image* atlas = (new c_Image())
                         ->m_new()
                         ->p_Init2(surface, 0, 0, kTile, kTile, kTilesPerRow * kTilesPerRow, 0, nullptr, 0, 0,
                                   kAtlas, kAtlas);
    std::vector<Sprite> sprites = MakeSprites(o);

    Stopwatch watch;
    for (int frame = 0; frame < o.warmup + o.frames; ++frame) {
        if (frame == o.warmup) {
            if (window) glFinish();
            watch.Start();
            ko_gl_ResetDrawCalls();
        }
        if (window) glfwPollEvents();
        MoveSprites(sprites, o.size);
        dev->BeginRender();
        ko_graphics_BeginRender();
        dev->Cls(24, 24, 32);
        DrawScene(dev, atlas, sprites, o);
        dev->EndRender();
        ko_graphics_EndRender();
        if (window) glfwSwapBuffers(window);
    }
    if (window) glFinish();
    double wall = Seconds(CLOCK_MONOTONIC) - watch.wall;
    double process = Seconds(CLOCK_PROCESS_CPUTIME_ID) - watch.process;
    double thread = Seconds(CLOCK_THREAD_CPUTIME_ID) - watch.thread;
    double perFrame = 1e3 / o.frames;
    printf(
        "impl=tumbletop%s%s n=%d size=%d frames=%d cpu_ms=%.3f main_ms=%.3f wall_ms=%.3f "
        "draws_per_frame=%.2f\n",
        o.device ? "-device" : "", o.null ? "-null" : "", o.sprites, o.size, o.frames, process * perFrame,
        thread * perFrame, wall * perFrame, (double)ko_gl_DrawCalls() / o.frames);
    if (window) glfwDestroyWindow(window), glfwTerminate();
    return 0;
}
