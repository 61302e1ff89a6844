// graphics_test_env.h: what the graphics tests share: a port that reports a window size and
// the graphics sequence number and loads image files from ./data, a real GLFW window with a fresh
// OpenGL context (opened directly by the test, as the desktop host would), fixture images under
// ./data, and read-back helpers. No host: the renderer meets only the port it is given.
// Depends on: graphics/, port/data_path.h, tests/common/null_port.h, GLFW 3 (tests only),
// test_png.h.
#pragma once

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "graphics/gl_calls.h"
#include "graphics/graphics.h"
#include "graphics/image_file.h"
#include "port/data_path.h"
#include "tests/common/null_port.h"
#include "tests/graphics/test_png.h"

namespace gfxtest {

// The port the graphics module talks to: a fixed device size, the sequence number the test's
// windows raise, and image files from ./data (game paths "vesper://data/x"; other paths as given).
class TestPort : public NullPort {
   public:
    int width = 64, height = 64;
    int seq = 0;
    int GetDeviceWidth() override { return width; }
    int GetDeviceHeight() override { return height; }
    int GraphicsSeq() override { return seq; }
    FILE* OpenFile(String path, String mode) override {
        String data("vesper://data/");
        if (path.StartsWith(data)) path = String("./data/") + path.Slice(data.Length());
        return fopen(path.ToUtf8().c_str(), mode.ToUtf8().c_str());
    }
    unsigned char* LoadImageData(String path, int* w, int* h, int* depth) override {
        FILE* f = OpenFile(path, "rb");
        if (!f) return nullptr;
        unsigned char* pixels = koDecodeImageFile(f, w, h, depth);
        fclose(f);
        return pixels;
    }
};

inline TestPort* Port() {
    static TestPort* port = new TestPort();
    return port;
}

// Sets the window size the renderer and the module see.
inline void SetDeviceSize(int w, int h) {
    Port()->width = w;
    Port()->height = h;
}

// A real window with its own OpenGL context; each one counts as a new context for the surfaces.
class Window {
   public:
    bool Open(int w, int h) {
        Close();
        if (!glfwInit()) return false;
        glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
        window = glfwCreateWindow(w, h, "graphics test", nullptr, nullptr);
        if (!window) return false;
        glfwMakeContextCurrent(window);
        glfwSwapInterval(0);
        ++Port()->seq;
        SetDeviceSize(w, h);
        return true;
    }
    void Close() {
        if (window) glfwDestroyWindow(window);
        window = nullptr;
    }
    ~Window() { Close(); }

   private:
    GLFWwindow* window = nullptr;
};

// Writes an image file under ./data (where game paths point) and returns its game-side name.
inline String WriteImage(const std::string& name, int w, int h, int channels,
                         const std::vector<uint8_t>& px) {
    mkdir("data", 0755);
    testpng::Write("data/" + name, w, h, channels, px);
    return String(name.c_str());
}

// Writes an image file under ./data and loads it straight into a surface (null when broken).
inline gxtkSurface* LoadFixture(gxtkGraphics* dev, const std::string& name, int w, int h, int channels,
                                const std::vector<uint8_t>& px) {
    return dev->LoadSurface(ko_data_FixDataPath(WriteImage(name, w, h, channels, px)));
}

// One renderer + graphics module, set up as at game start.
inline gxtkGraphics* StartGraphics() {
    ko_graphics_Init();
    gxtkGraphics* dev = new gxtkGraphics(Port());
    ko_graphics_SetGraphicsDevice(dev);
    return dev;
}

// Begins a frame on the renderer and the module.
inline void BeginFrame(gxtkGraphics* dev) {
    dev->BeginRender();
    ko_graphics_BeginRender();
}

inline void EndFrame(gxtkGraphics* dev) {
    dev->EndRender();
    ko_graphics_EndRender();
}

// The whole window read back, ARGB per pixel, row 0 at the top.
struct Pixels {
    int w = 0, h = 0;
    Array<int> argb;
    unsigned At(int x, int y) const { return (unsigned)argb[y * w + x]; }
    unsigned Rgb(int x, int y) const { return At(x, y) & 0xFFFFFFu; }
};

inline Pixels ReadAll(gxtkGraphics* dev) {
    Pixels p;
    p.w = dev->Width();
    p.h = dev->Height();
    p.argb = Array<int>(p.w * p.h);
    dev->ReadPixels(p.argb, 0, 0, p.w, p.h, 0, p.w);
    return p;
}

inline unsigned Rgb(unsigned r, unsigned g, unsigned b) {
    return r << 16 | g << 8 | b;
}

}  // namespace gfxtest
