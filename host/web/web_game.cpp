// The browser host on Emscripten: the WebGL context on the page's canvas, the frame loop on the
// browser's animation frames (which also keep the music's queue full), focus and suspend, fullscreen through the browser, the canvas's
// drawing buffer following its laid-out size, files under the page's folders and the record's
// write-through to the browser's storage.
// Depends on host/web/web_game.h, host/data.h, host/media.h, audio/audio_device.h (the music
// pump), Emscripten (EGL, html5.h).
//
// Sections: platform adapter - KoWebGame - canvas and fullscreen - files and the record
#include "host/web/web_game.h"

#include <EGL/egl.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "audio/audio_device.h"
#include "host/data.h"
#include "host/media.h"
#include "host/state_file.h"

KoWebGame* ko_host_webGame = nullptr;

namespace {
const char* const kCanvas = "#canvas";
const double kMillisecondsPerSecond = 1000.0;
// An update due within this much of an animation frame runs in that frame: frames arrive a
// little early or late, and an update put off by a hair would run two to a frame next time.
// The schedule itself keeps its own time, so running early never makes the game fast.
const double kFrameJitter = 0.004;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Platform adapter: the page and clock as the main loop sees them
// ---------------------------------------------------------------------------------------------

// Events reach the game from the browser between frames, so pumping them is nothing, and the
// pass never waits: an update that is not due yet runs in a later frame.
class KoWebGame::Platform : public KoLoopPlatform {
   public:
    explicit Platform(KoWebGame* game) : game(game) {}
    bool WindowOpen() override { return true; }
    bool WindowActive() override { return game->PageActive(); }
    void SwapBuffers() override {}  // the browser shows the canvas when the frame returns
    double Time() override { return emscripten_get_now() / kMillisecondsPerSecond; }
    void Sleep(double) override {}
    bool WaitForUpdate(double seconds) override { return seconds <= kFrameJitter; }
    void PollEvents() override {}
    void WaitEvents() override {}

   private:
    KoWebGame* game;
};

// ---------------------------------------------------------------------------------------------
// KoWebGame
// ---------------------------------------------------------------------------------------------

namespace {
// EGL opens the context through the browser's context creation, which also starts the GL
// emulation the renderer's fixed-function calls need. No alpha, depth, stencil or
// antialiasing: the game draws opaque, flat pixels.
bool OpenContext() {
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return false;
    const EGLint configWanted[] = {EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 0,
                                   EGL_DEPTH_SIZE, 0, EGL_STENCIL_SIZE, 0, EGL_SAMPLE_BUFFERS, 0, EGL_NONE};
    EGLConfig config;
    EGLint found = 0;
    if (!eglChooseConfig(display, configWanted, &config, 1, &found) || found != 1) return false;
    EGLSurface surface = eglCreateWindowSurface(display, config, 0, nullptr);
    if (surface == EGL_NO_SURFACE) return false;
    const EGLint contextWanted[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextWanted);
    if (context == EGL_NO_CONTEXT) return false;
    return eglMakeCurrent(display, surface, surface, context) == EGL_TRUE;
}

EM_BOOL OnAnimationFrame(double /*time*/, void* userData) {
    return static_cast<KoWebGame*>(userData)->Frame() ? EM_TRUE : EM_FALSE;
}
}  // namespace

KoWebGame::KoWebGame() {
    ko_host_webGame = this;
}

bool KoWebGame::Run() {
    if (!OpenContext()) return false;
    ++ko_graphics_seq;
    FitCanvas();
    pageVisible = EM_ASM_INT({ return document.hidden ? 0 : 1; }) != 0;
    ko_web_InstallCallbacks(this);
    StartGame();
    emscripten_request_animation_frame_loop(OnAnimationFrame, this);
    return true;
}

// The game's end leaves through the exception that ends the program, out of whatever frame or
// event it happened in; the page marks itself over, and no frame runs after that.
bool KoWebGame::Frame() {
    if (EM_ASM_INT({ return Module["tumbletopOver"] ? 1 : 0; })) return false;
    FitCanvas();
    Platform platform(this);
    RunPass(platform);
    if (gxtkAudio::audio) gxtkAudio::audio->PumpMusic();
    if (++frames == 1) EM_ASM({ if (Module["tumbletopFirstFrame"]) Module["tumbletopFirstFrame"](); });
    return true;
}

int KoWebGame::Millisecs() {
    return static_cast<int>(emscripten_get_now());
}

bool KoWebGame::PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                             Array<bool> buttons) {
    return ko_web_PollGamepad(port, joyx, joyy, joyz, buttons);
}

void KoWebGame::OpenUrl(String url) {
    std::string text = url.ToUtf8();
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, text.c_str());
}

void KoWebGame::SetMouseVisible(bool visible) {
    mouseVisible = visible;
    EM_ASM({ var c = document.getElementById("canvas"); if (c) c.style.cursor = $0 ? "" : "none"; }, visible);
}

void KoWebGame::SetPageVisible(bool visible) {
    pageVisible = visible;
    FollowFocus();
}

void KoWebGame::SetPageFocused(bool focused) {
    pageFocused = focused;
    FollowFocus();
}

// Suspending happens at once, in the event: a page that is hidden gets no frames until it is
// shown again, and the record must be saved before it might be closed. Resuming waits for the
// next frame's pass, which restarts the update schedule as it resumes.
void KoWebGame::FollowFocus() {
    if (!PageActive() && !suspended) {
        SuspendGame();
        DropSchedule();
    }
}

// ---------------------------------------------------------------------------------------------
// Canvas and fullscreen
// ---------------------------------------------------------------------------------------------

// The page lays the canvas out (the aspect kept, centred); its drawing buffer gets as many
// pixels as the canvas covers on the screen, so the game draws at the screen's own resolution.
void KoWebGame::FitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    if (emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS) return;
    double ratio = emscripten_get_device_pixel_ratio();
    int width = static_cast<int>(std::lround(cssWidth * ratio));
    int height = static_cast<int>(std::lround(cssHeight * ratio));
    if (width <= 0 || height <= 0) return;
    if (width == bufferWidth && height == bufferHeight) return;
    emscripten_set_canvas_element_size(kCanvas, width, height);
    bufferWidth = width;
    bufferHeight = height;
}

bool KoWebGame::CanvasFullscreen() const {
    EmscriptenFullscreenChangeEvent status;
    if (emscripten_get_fullscreen_status(&status) != EMSCRIPTEN_RESULT_SUCCESS) return false;
    return status.isFullscreen != 0;
}

void KoWebGame::SetDeviceWindow(int width, int height, int flags) {
    SwitchFullscreen(width, height, (flags & 1) != 0);
}

// The browser grants fullscreen only in answer to the player's own key or click: a request made
// from a frame waits for the next one (the release of the key that asked), so the answer is
// whether the request stands rather than what the screen shows yet.
bool KoWebGame::SwitchFullscreen(int /*width*/, int /*height*/, bool fullscreen) {
    if (!fullscreen) {
        if (CanvasFullscreen()) emscripten_exit_fullscreen();
        return false;
    }
    if (CanvasFullscreen()) return true;
    EMSCRIPTEN_RESULT asked = emscripten_request_fullscreen(kCanvas, EM_TRUE);
    return asked == EMSCRIPTEN_RESULT_SUCCESS || asked == EMSCRIPTEN_RESULT_DEFERRED;
}

// The one mode a page can have: the screen it is shown on.
Array<KoDisplayMode*> KoWebGame::GetDisplayModes() {
    Array<KoDisplayMode*> modes(1);
    gc_assign(modes[0], GetDesktopMode());
    return modes;
}

KoDisplayMode* KoWebGame::GetDesktopMode() {
    KoDisplayMode* mode = new KoDisplayMode();
    double ratio = emscripten_get_device_pixel_ratio();
    mode->width = static_cast<int>(std::lround(EM_ASM_DOUBLE({ return screen.width; }) * ratio));
    mode->height = static_cast<int>(std::lround(EM_ASM_DOUBLE({ return screen.height; }) * ratio));
    return mode;
}

// ---------------------------------------------------------------------------------------------
// Files and the record
// ---------------------------------------------------------------------------------------------

// The game's folders sit at the root of the page's file system ("vesper://data/x" is
// "/data/x"); the working directory is the record's folder.
String KoWebGame::PathToFilePath(String path) {
    String file = ko_host_GamePathToFilePath(path);
    if (path.StartsWith("vesper:") && file.StartsWith("./")) return String("/") + file.Slice(2);
    return file;
}

unsigned char* KoWebGame::LoadImageData(String path, int* width, int* height, int* depth) {
    return ko_host_LoadImageFile(this, path, width, height, depth);
}

unsigned char* KoWebGame::LoadAudioData(String path, int* length, int* channels, int* format, int* hertz) {
    return ko_host_LoadAudioFile(this, path, length, channels, format, hertz);
}

// A record in place (durable or not: the page's folder keeps no disk of its own to sync) is
// written through; a damaged record's copy kept aside before it goes along with it.
int KoWebGame::SaveState(String state) {
    int result = KoPacedGame::SaveState(state);
    if (result == kStateSaved || result == kStateNotDurable)
        EM_ASM({ if (Module["tumbletopRecordSaved"]) Module["tumbletopRecordSaved"](); });
    return result;
}
