// KoHeadlessGame: a host game with no window and no OpenGL, for game tests, benchmarks and the
// soak. The clock is a millisecond counter the caller sets; the device size is set by the caller;
// joysticks are scripted; key, character, mouse and touch events go in through KoGame's guarded
// entry points exactly as the desktop host sends them. Files load from the working directory
// through the same path mapping as the desktop host. Turns on the renderer's GL null mode.
// Depends on host/main_loop.h.
#pragma once

#include "host/main_loop.h"

// One scripted joystick, as PollJoystick reports it.
struct KoHeadlessJoystick {
    bool present = false;
    float x[2] = {0, 0};  // index 0 the first stick, 1 the second
    float y[2] = {0, 0};
    float z[2] = {0, 0};
    bool buttons[32] = {};
};

class KoHeadlessGame : public KoPacedGame {
   public:
    KoHeadlessGame();

    // Clock.
    void SetMillisecs(int ms) { now = ms / 1000.0; }
    void AdvanceMillisecs(int ms) { now += ms / 1000.0; }
    int Millisecs() override { return static_cast<int>(now * 1000.0); }

    // Device (window) size; 640 x 480 at start.
    void SetDeviceSize(int width, int height);
    int GetDeviceWidth() override { return deviceWidth; }
    int GetDeviceHeight() override { return deviceHeight; }
    void SetDeviceWindow(int width, int height, int flags) override;
    bool Fullscreen() const { return fullscreen; }

    // Focus, as the loop passes see it.
    void SetActive(bool active) { this->active = active; }

    // Joysticks 0..3.
    KoHeadlessJoystick& Joystick(int port) { return joysticks[port & 3]; }
    bool PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                      Array<bool> buttons) override;

    // Input, delivered like the desktop host delivers it.
    void KeyDown(int key);
    void KeyUp(int key);
    void TapKey(int key);  // down then up
    void TypeChar(int ch);
    void MouseMove(float x, float y);
    void MouseDown(int button, float x, float y);
    void MouseUp(int button, float x, float y);
    void TouchDown(int finger, float x, float y);
    void TouchMove(int finger, float x, float y);
    void TouchUp(int finger, float x, float y);
    void RequestClose();  // the window's close button: key 432 down and up

    // Running. Updates and renders leave the clock alone; loop passes run the real pacing, in
    // which sleeping moves the clock forward.
    void RunUpdates(int count);
    void RunRenders(int count);
    void RunPasses(int count);

    // Files and the rest of the host's services.
    String PathToFilePath(String path) override;
    unsigned char* LoadImageData(String path, int* width, int* height, int* depth) override;
    unsigned char* LoadAudioData(String path, int* length, int* channels, int* format, int* hertz) override;
    void OpenUrl(String url) override { lastUrl = url; }
    String LastOpenedUrl() const { return lastUrl; }
    void SetMouseVisible(bool visible) override { mouseVisible = visible; }
    bool MouseVisible() const { return mouseVisible; }

   private:
    class Platform;

    double now = 0;
    int deviceWidth = 640;
    int deviceHeight = 480;
    bool fullscreen = false;
    bool active = true;
    bool mouseVisible = true;
    KoHeadlessJoystick joysticks[4];
    String lastUrl;
};
