// The desktop host on GLFW 3: window creation and re-creation, the loop's clock and window,
// focus, the close request, display modes, GLFW's start and the processor-fault signals.
// Depends on host/ (glfw_input.h: the input callbacks and the key release), runtime/ and GLFW 3.
//
// Sections: platform adapter - KoGlfwGame - window - display modes - start-up helpers
#include "host/glfw_game.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "host/app.h"
#include "host/data.h"
#include "host/desktop.h"
#include "host/glfw_input.h"
#include "host/media.h"

KoGlfwGame* ko_host_glfwGame = nullptr;
const char* const ko_host_WindowTitle = "Tumbletop";

namespace {
const int kMaxVideoModes = 1024;
// The window the game falls back to when the one it asked for cannot be had.
const int kFallbackWidth = 640;
const int kFallbackHeight = 480;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Platform adapter: the window and clock as the main loop sees them
// ---------------------------------------------------------------------------------------------

class KoGlfwGame::Platform : public KoLoopPlatform {
   public:
    explicit Platform(KoGlfwGame* game) : game(game) {}
    bool WindowOpen() override { return game->window != nullptr; }
    bool WindowActive() override {
        return game->window && glfwGetWindowAttrib(game->window, GLFW_FOCUSED) == GLFW_TRUE;
    }
    void SwapBuffers() override {
        if (game->window) glfwSwapBuffers(game->window);
    }
    double Time() override { return glfwGetTime(); }
    void Sleep(double seconds) override { ko_host_SleepSeconds(seconds); }
    void PollEvents() override { glfwPollEvents(); }
    void WaitEvents() override { glfwWaitEvents(); }

   private:
    KoGlfwGame* game;
};

// ---------------------------------------------------------------------------------------------
// KoGlfwGame
// ---------------------------------------------------------------------------------------------

KoGlfwGame::KoGlfwGame() {
    ko_host_glfwGame = this;
}

int KoGlfwGame::Millisecs() {
    return static_cast<int>(glfwGetTime() * 1000.0);
}

void KoGlfwGame::OpenUrl(String url) {
    ko_host_OpenUrl(url);
}

// The cursor mode belongs to a window in GLFW 3, so it is kept and given to every new window.
void KoGlfwGame::SetMouseVisible(bool visible) {
    mouseVisible = visible;
    if (window) glfwSetInputMode(window, GLFW_CURSOR, visible ? GLFW_CURSOR_NORMAL : GLFW_CURSOR_HIDDEN);
}

// The game renders and measures in framebuffer pixels (they differ from window units on HiDPI
// screens).
int KoGlfwGame::GetDeviceWidth() {
    return window ? framebufferWidth : 0;
}

int KoGlfwGame::GetDeviceHeight() {
    return window ? framebufferHeight : 0;
}

// Bit 0 of flags selects fullscreen; the other bits mean nothing here.
void KoGlfwGame::SetDeviceWindow(int width, int height, int flags) {
    SetGlfwWindow(width, height, 8, 8, 8, 0, 0, 0, (flags & 1) != 0);
}

// The game's switch asks for the desktop's colour depth (8 bits a channel when the desktop
// cannot be read); a refused switch keeps the window there was.
bool KoGlfwGame::SwitchFullscreen(int width, int height, bool fullscreen) {
    KoGlfwVideoMode* desktop = GetGlfwDesktopMode();
    int red = desktop ? desktop->red : 8, green = desktop ? desktop->green : 8,
        blue = desktop ? desktop->blue : 8;
    SetGlfwWindow(width, height, red, green, blue, 0, 0, 0, fullscreen);
    return Fullscreen();
}

void KoGlfwGame::SetSwapInterval(int interval) {
    swapInterval = interval;
    if (interval >= 0 && window) glfwSwapInterval(interval);
}

String KoGlfwGame::PathToFilePath(String path) {
    return ko_host_GamePathToFilePath(path);
}

unsigned char* KoGlfwGame::LoadImageData(String path, int* width, int* height, int* depth) {
    return ko_host_LoadImageFile(this, path, width, height, depth);
}

unsigned char* KoGlfwGame::LoadAudioData(String path, int* length, int* channels, int* format, int* hertz) {
    return ko_host_LoadAudioFile(this, path, length, channels, format, hertz);
}

void KoGlfwGame::OnWindowClose(GLFWwindow* w) {
    if (ko_host_glfwGame) {
        ko_host_glfwGame->KeyEvent(c_KoGameEvent::KeyDown, ko_app_KeyClose);
        ko_host_glfwGame->KeyEvent(c_KoGameEvent::KeyUp, ko_app_KeyClose);
    }
    glfwSetWindowShouldClose(w, GLFW_FALSE);
}

void KoGlfwGame::OnFramebufferSize(GLFWwindow* w, int width, int height) {
    KoGlfwGame* game = ko_host_glfwGame;
    if (!game || w != game->window) return;
    game->framebufferWidth = width;
    game->framebufferHeight = height;
}

// ---------------------------------------------------------------------------------------------
// Window
// ---------------------------------------------------------------------------------------------

void KoGlfwGame::CloseWindow() {
    if (!window) return;
    glfwDestroyWindow(window);
    window = nullptr;
}

GLFWwindow* KoGlfwGame::CreateGlfwWindow(int width, int height, GLFWmonitor* fullscreenOn) {
    return glfwCreateWindow(width, height, ko_host_WindowTitle, fullscreenOn, nullptr);
}

bool KoGlfwGame::Fullscreen() const {
    return window && glfwGetWindowMonitor(window) != nullptr;
}

// The driver or the window system refused the new window. The old one is still open (it goes
// only once its successor exists), so the game plays on in it; without one, a plain 640 x 480
// window is the last resort. One line says what failed.
GLFWwindow* KoGlfwGame::RecoverRefusedWindow(GLFWwindow* previous, int width, int height, bool fullscreen) {
    GLFWwindow* kept = previous ? previous : CreateGlfwWindow(kFallbackWidth, kFallbackHeight, nullptr);
    const char* outcome = previous ? "it keeps the window it has"
                                   : (kept ? "it opened a 640 x 480 window instead" : "nor a 640 x 480 one");
    char line[160];
    snprintf(line, sizeof line, "Tumbletop could not open a %d x %d %s window; %s", width, height,
             fullscreen ? "fullscreen" : "windowed", outcome);
    koPrint(line);
    return kept;
}

void KoGlfwGame::SetGlfwWindow(int width, int height, int red, int green, int blue, int alpha, int depth,
                               int stencil, bool fullscreen) {
    // No key stays logically down across a window change.
    if (window) ko_input_ReleaseHeldKeys(window, this);
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* desktop = monitor ? glfwGetVideoMode(monitor) : nullptr;

    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_REFRESH_RATE, 60);
    glfwWindowHint(GLFW_RED_BITS, red);
    glfwWindowHint(GLFW_GREEN_BITS, green);
    glfwWindowHint(GLFW_BLUE_BITS, blue);
    glfwWindowHint(GLFW_ALPHA_BITS, alpha);
    glfwWindowHint(GLFW_DEPTH_BITS, depth);
    glfwWindowHint(GLFW_STENCIL_BITS, stencil);
    // Shown only once placed, so it never appears elsewhere first.
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);

    GLFWwindow* previous = window;
    GLFWwindow* opened = CreateGlfwWindow(width, height, fullscreen ? monitor : nullptr);
    if (!opened) {
        // The first window has nothing to fall back to; Run reports it.
        if (!previous && !fullscreen && width == kFallbackWidth && height == kFallbackHeight) return;
        opened = RecoverRefusedWindow(previous, width, height, fullscreen);
        if (opened == previous) return;
        fullscreen = false;
        width = kFallbackWidth;
        height = kFallbackHeight;
    }
    CloseWindow();
    window = opened;
    if (!window) return;
    ++ko_graphics_seq;
    if (!fullscreen && desktop) {
        glfwSetWindowPos(window, (desktop->width - width) / 2, (desktop->height - height) / 2);
    }
    glfwShowWindow(window);
    // A new window asks for the input focus itself when showing it did not bring it (a fullscreen
    // window never gets it that way): with no window manager to hand it over, the game would
    // otherwise stay suspended until the player clicks it.
    if (!glfwGetWindowAttrib(window, GLFW_FOCUSED)) glfwFocusWindow(window);
    glfwGetFramebufferSize(window, &framebufferWidth, &framebufferHeight);
    glfwSetFramebufferSizeCallback(window, OnFramebufferSize);
    glfwMakeContextCurrent(window);
    if (swapInterval >= 0) glfwSwapInterval(swapInterval);
    if (!mouseVisible) glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);

    glfwSetKeyCallback(window, OnKey);
    glfwSetCharCallback(window, OnChar);
    glfwSetMouseButtonCallback(window, OnMouseButton);
    glfwSetCursorPosCallback(window, OnMousePos);
    glfwSetWindowCloseCallback(window, OnWindowClose);
}

void KoGlfwGame::Run() {
    SetGlfwWindow(640, 480, 8, 8, 8, 0, 0, 0, false);
    if (!window) {
        // Starting the game without a window (and so without a GL context) cannot work.
        fputs("Tumbletop could not open its window\n", stderr);
        glfwTerminate();
        exit(-1);
    }
    StartGame();
    Platform platform(this);
    RunLoop(platform);
}

// ---------------------------------------------------------------------------------------------
// Display modes
// ---------------------------------------------------------------------------------------------

namespace {
const GLFWvidmode* VideoModes(int* count) {
    *count = 0;
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    if (!monitor) return nullptr;
    const GLFWvidmode* modes = glfwGetVideoModes(monitor, count);
    if (!modes) *count = 0;
    if (*count > kMaxVideoModes) *count = kMaxVideoModes;
    return modes;
}

const GLFWvidmode* DesktopVideoMode() {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    return monitor ? glfwGetVideoMode(monitor) : nullptr;
}

KoGlfwVideoMode* NewVideoMode(const GLFWvidmode& m) {
    KoGlfwVideoMode* mode = new KoGlfwVideoMode();
    mode->width = m.width;
    mode->height = m.height;
    mode->red = m.redBits;
    mode->green = m.greenBits;
    mode->blue = m.blueBits;
    return mode;
}
}  // namespace

Array<KoDisplayMode*> KoGlfwGame::GetDisplayModes() {
    int count = 0;
    const GLFWvidmode* modes = VideoModes(&count);
    if (count == 0) return Array<KoDisplayMode*>();
    Array<KoDisplayMode*> result(count);
    for (int i = 0; i < count; ++i) {
        KoDisplayMode* mode = new KoDisplayMode();
        mode->width = modes[i].width;
        mode->height = modes[i].height;
        gc_assign(result[i], mode);
    }
    return result;
}

KoDisplayMode* KoGlfwGame::GetDesktopMode() {
    const GLFWvidmode* desktop = DesktopVideoMode();
    if (!desktop) return nullptr;
    KoDisplayMode* mode = new KoDisplayMode();
    mode->width = desktop->width;
    mode->height = desktop->height;
    return mode;
}

KoGlfwVideoMode* KoGlfwGame::GetGlfwDesktopMode() {
    const GLFWvidmode* desktop = DesktopVideoMode();
    if (!desktop) return nullptr;
    return NewVideoMode(*desktop);
}

Array<KoGlfwVideoMode*> KoGlfwGame::GetGlfwVideoModes() {
    int count = 0;
    const GLFWvidmode* modes = VideoModes(&count);
    if (count == 0) return Array<KoGlfwVideoMode*>();
    Array<KoGlfwVideoMode*> result(count);
    for (int i = 0; i < count; ++i) gc_assign(result[i], NewVideoMode(modes[i]));
    return result;
}

// ---------------------------------------------------------------------------------------------
// Start-up helpers
// ---------------------------------------------------------------------------------------------

namespace {
// Processor faults become runtime errors.
void OnFaultSignal(int sig) {
    switch (sig) {
        case SIGFPE:
            dbg_error("Floating point exception");
        case SIGSEGV:
            dbg_error("Memory access violation");
        case SIGILL:
            dbg_error("Illegal instruction");
        default:
            dbg_error("Unknown signal");
    }
}

void OnGlfwError(int code, const char* description) {
    fprintf(stderr, "GLFW error %d: %s\n", code, description);
}
}  // namespace

void ko_host_StartGlfw() {
    glfwSetErrorCallback(OnGlfwError);
    ko_input_GlfwInitHints();
    if (!glfwInit()) {
        puts("glfwInit failed");
        exit(-1);
    }
}

void ko_host_InstallFaultHandlers() {
    signal(SIGSEGV, OnFaultSignal);
    signal(SIGILL, OnFaultSignal);
    signal(SIGFPE, OnFaultSignal);
}
