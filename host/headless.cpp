// KoHeadlessGame: the windowless host used by tests, benchmarks and the soak.
// Depends on host/, graphics/gl_calls.h (GL null mode).
#include "host/headless.h"

#include <cstdlib>

#include "graphics/gl_calls.h"
#include "host/app.h"
#include "host/data.h"
#include "host/media.h"

// The loop's window and clock: the window is always open, sleeping moves the clock, and events
// are whatever the caller injected beforehand.
class KoHeadlessGame::Platform : public KoLoopPlatform {
   public:
    explicit Platform(KoHeadlessGame* game) : game(game) {}
    bool WindowOpen() override { return true; }
    bool WindowActive() override { return game->active; }
    void SwapBuffers() override {}
    double Time() override { return game->now; }
    // Sleeping only advances the fake clock, so a pass that waits to pace its frames returns at
    // once: with now at 1.0, Sleep(0.016) leaves it at 1.016 and Time() reports that.
    void Sleep(double seconds) override { game->now += seconds; }
    void PollEvents() override {}
    void WaitEvents() override {}

   private:
    KoHeadlessGame* game;
};

// No GL calls at all, and OpenAL (unless told otherwise) on its silent backend.
KoHeadlessGame::KoHeadlessGame() {
    // Null mode is set in the constructor, before any game code can issue a GL call.
    ko_gl_SetNullMode(true);
    // The final 0 keeps any value the caller already put in ALSOFT_DRIVERS, so a run can still
    // choose a real audio backend.
    setenv("ALSOFT_DRIVERS", "null", 0);
}

void KoHeadlessGame::SetDeviceSize(int width, int height) {
    deviceWidth = width;
    deviceHeight = height;
}

void KoHeadlessGame::SetDeviceWindow(int width, int height, int flags) {
    SetDeviceSize(width, height);
    // Bit 0 selects fullscreen, as on the desktop host; the flag is only recorded, since there is
    // no window to change.
    fullscreen = (flags & 1) != 0;
}

bool KoHeadlessGame::PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                                  Array<bool> buttons) {
    // Only ports 0 to 3 exist here; an absent pad returns false and leaves the caller's arrays as
    // they were.
    if (port < 0 || port > 3 || !joysticks[port].present) return false;
    const KoHeadlessJoystick& pad = joysticks[port];
    for (int i = 0; i < 2; ++i) {
        joyx[i] = pad.x[i];
        joyy[i] = pad.y[i];
        joyz[i] = pad.z[i];
    }
    // At most 32 buttons are copied, and never more than the caller's array holds.
    for (int b = 0; b < 32 && b < buttons.Length(); ++b) buttons[b] = pad.buttons[b];
    return true;
}

void KoHeadlessGame::KeyDown(int key) {
    KeyEvent(c_KoGameEvent::KeyDown, key);
}
void KoHeadlessGame::KeyUp(int key) {
    KeyEvent(c_KoGameEvent::KeyUp, key);
}

// Both events are sent in this one call, before any update can run between them.
void KoHeadlessGame::TapKey(int key) {
    KeyDown(key);
    KeyUp(key);
}

void KoHeadlessGame::TypeChar(int ch) {
    KeyEvent(c_KoGameEvent::KeyChar, ch);
}
void KoHeadlessGame::MouseMove(float x, float y) {
    MouseEvent(c_KoGameEvent::MouseMove, -1, x, y);
}
void KoHeadlessGame::MouseDown(int button, float x, float y) {
    MouseEvent(c_KoGameEvent::MouseDown, button, x, y);
}
void KoHeadlessGame::MouseUp(int button, float x, float y) {
    MouseEvent(c_KoGameEvent::MouseUp, button, x, y);
}
void KoHeadlessGame::TouchDown(int finger, float x, float y) {
    TouchEvent(c_KoGameEvent::TouchDown, finger, x, y);
}
void KoHeadlessGame::TouchMove(int finger, float x, float y) {
    TouchEvent(c_KoGameEvent::TouchMove, finger, x, y);
}
void KoHeadlessGame::TouchUp(int finger, float x, float y) {
    TouchEvent(c_KoGameEvent::TouchUp, finger, x, y);
}

// The same key pair the desktop host sends from the close button, so the application decides what
// closing means.
void KoHeadlessGame::RequestClose() {
    KeyEvent(c_KoGameEvent::KeyDown, ko_app_KeyClose);
    KeyEvent(c_KoGameEvent::KeyUp, ko_app_KeyClose);
}

// Calls UpdateGame directly, with no loop pacing, clock or event polling involved.
void KoHeadlessGame::RunUpdates(int count) {
    for (int i = 0; i < count; ++i) UpdateGame();
}

void KoHeadlessGame::RunRenders(int count) {
    for (int i = 0; i < count; ++i) RenderGame();
}

void KoHeadlessGame::RunPasses(int count) {
    // The adapter keeps only a pointer to this game, so the clock and the active flag it reports
    // stay in the game's own fields between calls.
    Platform platform(this);
    for (int i = 0; i < count; ++i) RunPass(platform);
}

String KoHeadlessGame::PathToFilePath(String path) {
    return ko_host_GamePathToFilePath(path);
}

unsigned char* KoHeadlessGame::LoadImageData(String path, int* width, int* height, int* depth) {
    return ko_host_LoadImageFile(this, path, width, height, depth);
}

unsigned char* KoHeadlessGame::LoadAudioData(String path, int* length, int* channels, int* format,
                                             int* hertz) {
    return ko_host_LoadAudioFile(this, path, length, channels, format, hertz);
}
