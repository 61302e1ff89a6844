// The input tests' probe window (see probe_window.h).
// Depends on: probe_window.h, host/glfw_input.h, input/input_device.h, runtime/gc.h,
// xvfb_helpers.h, GoogleTest.
#include "tests/common/probe_window.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "host/glfw_input.h"
#include "input/input_device.h"
#include "runtime/gc.h"
#include "tests/common/xvfb_helpers.h"

namespace probe {

namespace {

// This forwards the host's key and mouse events to whichever input device is current.
class ProbeDelegate : public KoGameDelegate {
   public:
    void KeyEvent(int event, int data) override { ko_input_device->p_KeyEvent(event, data); }
    void MouseEvent(int event, int data, float x, float y) override {
        ko_input_device->p_MouseEvent(event, data, x, y);
    }
};

// The delegate is reached only through this global, so MarkDelegate is registered as a collector
// root in Open to keep it alive.
ProbeDelegate* delegate = nullptr;
void MarkDelegate() {
    gc_mark_q(delegate);
}

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Each Pump round waits at most 25 ms for window events.
constexpr double kWaitSeconds = 0.025;

}  // namespace

// The delegate and input device are set before StartGame. The window is made without a graphics
// context. A failed ASSERT returns from this function early and leaves `out` partly filled.
void Open(KoGame* game, const char* title, Window* out) {
    ko_input_GlfwInitHints();
    ASSERT_TRUE(glfwInit());
    gc_assign(delegate, new ProbeDelegate);
    gc_add_roots(MarkDelegate);
    ko_input_SetInputDevice((new c_InputDevice(game))->m_new());
    game->SetDelegate(delegate);
    game->StartGame();

    glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    out->window = glfwCreateWindow(kWidth, kHeight, title, nullptr, nullptr);
    ASSERT_NE(out->window, nullptr);
    glfwSetKeyCallback(out->window, KoGlfwGame::OnKey);
    glfwSetCharCallback(out->window, KoGlfwGame::OnChar);
    glfwSetMouseButtonCallback(out->window, KoGlfwGame::OnMouseButton);
    glfwSetCursorPosCallback(out->window, KoGlfwGame::OnMousePos);

    // The title is matched as a whole name between ^ and $, and the first window found is taken.
    out->id = xvfb_test::RunAndRead(std::string("xdotool search --sync --onlyvisible --name '^") + title +
                                    "$' | head -n 1");
    ASSERT_FALSE(out->id.empty());
    ASSERT_EQ(std::system(("xdotool windowfocus --sync " + out->id).c_str()), 0);
    GLFWwindow* window = out->window;
    // Input is sent only after GLFW itself reports focus. The result of Pump is not checked here.
    Pump([window] { return glfwGetWindowAttrib(window, GLFW_FOCUSED) != 0; });
}

// Close works even when Open stopped before a window was made, because the pointer is checked
// first.
void Close(Window* probe) {
    if (probe->window) glfwDestroyWindow(probe->window);
    probe->window = nullptr;
    glfwTerminate();
}

// Pump runs at most `rounds` timed waits, calling done after each one. A final done() call lets a
// condition met during the last wait still count. For example, with 4 rounds the wait lasts up to
// about 100 ms.
bool Pump(const std::function<bool()>& done, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        glfwWaitEventsTimeout(kWaitSeconds);
        if (done()) return true;
    }
    return done();
}

}  // namespace probe
