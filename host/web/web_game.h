// The browser host: KoWebGame runs the game on the page's one canvas. The browser calls one
// loop pass per animation frame (the same pass as the desktop's, which here never waits); the
// page's visibility and focus suspend and resume the game; fullscreen is the browser's, asked
// for on the canvas; the record lives in the page's storage folder, kept in the browser's
// IndexedDB by the page. Its key, mouse, touch and gamepad input is in host/web/web_input.cpp.
// Depends on host/main_loop.h, host/display.h and Emscripten (in the .cpp files only).
#pragma once

#include "host/display.h"
#include "host/main_loop.h"

class KoWebGame : public KoPacedGame {
   public:
    KoWebGame();

    // Opens the WebGL context on the canvas, installs the page's callbacks, starts the game and
    // hands the frames to the browser. Returns at once; false when the page has no WebGL.
    bool Run();

    int Millisecs() override;
    bool PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                      Array<bool> buttons) override;
    void OpenUrl(String url) override;  // a new tab
    void SetMouseVisible(bool visible) override;
    int GetDeviceWidth() override { return bufferWidth; }
    int GetDeviceHeight() override { return bufferHeight; }
    // There is one canvas: the window is never re-created, and a switch asks the browser.
    void SetDeviceWindow(int width, int height, int flags) override;
    bool SwitchFullscreen(int width, int height, bool fullscreen) override;
    Array<KoDisplayMode*> GetDisplayModes() override;
    KoDisplayMode* GetDesktopMode() override;
    String PathToFilePath(String path) override;
    // A page without cross-origin isolation has no threads: the music's queue is kept full from
    // the frames.
    bool MusicNeedsThread() override { return false; }
    unsigned char* LoadImageData(String path, int* width, int* height, int* depth) override;
    unsigned char* LoadAudioData(String path, int* length, int* channels, int* format, int* hertz) override;
    // Saved as on the desktop, into the page's storage folder, which the page then writes
    // through to the browser's storage.
    int SaveState(String state) override;

    // One animation frame (the loop pass, then the music's queue topped up); false once the game
    // has stopped.
    bool Frame();
    int FramesRendered() const { return frames; }

    // The page's state as its callbacks report it. Losing visibility or focus suspends the
    // game at once (a hidden page gets no more frames, and it may be closed without one).
    void SetPageVisible(bool visible);
    void SetPageFocused(bool focused);
    bool PageActive() const { return pageVisible && pageFocused; }
    // The canvas's laid-out size changed: the drawing buffer follows it in device pixels.
    void FitCanvas();
    bool CanvasFullscreen() const;

   private:
    class Platform;

    void FollowFocus();

    int bufferWidth = 0;
    int bufferHeight = 0;
    int frames = 0;
    bool pageVisible = true;
    bool pageFocused = true;
    bool mouseVisible = true;
};

// The current browser game (set by the KoWebGame constructor).
extern KoWebGame* ko_host_webGame;

// The page's callbacks for keys, mouse, touch, focus and size (host/web/web_input.cpp).
void ko_web_InstallCallbacks(KoWebGame* game);
// Joystick unit `unit` read from the browser's gamepad list (host/web/web_input.cpp).
bool ko_web_PollGamepad(int unit, Array<float> joyx, Array<float> joyy, Array<float> joyz, Array<bool> buttons);
