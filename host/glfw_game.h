// The desktop host: KoGlfwGame runs the game in a GLFW 3 window (window creation, focus, the
// close request, display modes, the clock); KoVesperGame::Main is the program's start-up.
// The key, character, mouse and joystick callbacks declared here are defined in
// host/glfw_input.cpp. Depends on host/main_loop.h, host/display.h and GLFW 3.
#pragma once

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "host/display.h"
#include "host/main_loop.h"

class KoGlfwGame : public KoPacedGame {
   public:
    KoGlfwGame();

    GLFWwindow* Window() const { return window; }

    int Millisecs() override;
    bool PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                      Array<bool> buttons) override;
    void OpenUrl(String url) override;
    void SetMouseVisible(bool visible) override;
    int GetDeviceWidth() override;
    int GetDeviceHeight() override;
    void SetDeviceWindow(int width, int height, int flags) override;
    bool SwitchFullscreen(int width, int height, bool fullscreen) override;
    Array<KoDisplayMode*> GetDisplayModes() override;
    KoDisplayMode* GetDesktopMode() override;
    void SetSwapInterval(int interval) override;
    String PathToFilePath(String path) override;
    unsigned char* LoadImageData(String path, int* width, int* height, int* depth) override;
    unsigned char* LoadAudioData(String path, int* length, int* channels, int* format, int* hertz) override;

    // Opens (or re-opens) the window: held keys are released first, and the new window brings a
    // new OpenGL context and a new graphics sequence number.
    virtual void SetGlfwWindow(int width, int height, int red, int green, int blue, int alpha, int depth,
                               int stencil, bool fullscreen);
    virtual KoGlfwVideoMode* GetGlfwDesktopMode();
    virtual Array<KoGlfwVideoMode*> GetGlfwVideoModes();
    // Opens the 640 x 480 window, starts the game and runs the main loop while the window exists.
    virtual void Run();

    // Window-system callbacks (defined in host/glfw_input.cpp, except OnWindowClose).
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void OnChar(GLFWwindow* w, unsigned int codepoint);
    static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void OnMousePos(GLFWwindow* w, double x, double y);  // converts to framebuffer pixels
    static int TransKey(int glfwKey);                           // 0 when untranslatable
    // The close button never closes the window by itself: it sends the close key down and up
    // and leaves the decision to the application.
    static void OnWindowClose(GLFWwindow* w);
    // Keeps the framebuffer size that GetDeviceWidth/Height answer with.
    static void OnFramebufferSize(GLFWwindow* w, int width, int height);

    // True while the window is a fullscreen one (a refused switch leaves the old window).
    bool Fullscreen() const;

   protected:
    void CloseWindow();
    // Asks GLFW for a window (fullscreen on `fullscreenOn` when it is set); null when refused.
    virtual GLFWwindow* CreateGlfwWindow(int width, int height, GLFWmonitor* fullscreenOn);
    GLFWwindow* RecoverRefusedWindow(GLFWwindow* previous, int width, int height, bool fullscreen);

    GLFWwindow* window = nullptr;
    // The window's framebuffer size, asked once when the window opens and then kept up to date by
    // GLFW's size callback: asking the X server is a round trip, and the size is read several
    // times every frame.
    int framebufferWidth = 0;
    int framebufferHeight = 0;
    int swapInterval = -1;  // negative: the driver's default
    bool mouseVisible = true;

   private:
    class Platform;
    friend class Platform;
};

// The current desktop game (set by the KoGlfwGame constructor).
extern KoGlfwGame* ko_host_glfwGame;

// The window title of every windowed window.
extern const char* const ko_host_WindowTitle;

// The game's own host; Main is the program's start-up (defined with main, in host/main.cpp, as
// it creates the game's application object).
class KoVesperGame : public KoGlfwGame {
   public:
    static void Main(int argc, const char** argv);
};

// Installs the error reporter and starts GLFW; on failure prints "glfwInit failed" and exits.
void ko_host_StartGlfw();
// Turns processor faults (SIGSEGV, SIGILL, SIGFPE) into runtime errors.
void ko_host_InstallFaultHandlers();
