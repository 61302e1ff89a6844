// surface.h: gxtkSurface, an image held twice: a premultiplied pixel copy in main memory and an
// OpenGL texture made from it lazily on first bind and made again after the context has been
// replaced (the port's graphics sequence number tells). Works without a context: in null mode,
// before the first window or with no port only the pixel copy exists.
// Depends on: runtime (Object), port/port.h (KoPort), gl_calls.h (through surface.cpp).
#pragma once

#include "port/port.h"
#include "runtime/runtime.h"

class gxtkSurface : public Object {
   public:
    unsigned char* data = nullptr;  // pixel copy, rows top to bottom, no padding (malloc'd)
    int width = 0;                  // image size (not the texture size)
    int height = 0;
    int depth = 0;             // bytes per pixel, 1..4
    int format = 0;            // GL pixel format chosen from depth
    int seq = -1;              // graphics sequence number the texture belongs to; -1 none
    unsigned int texture = 0;  // GL texture name
    float uscale = 0;          // 1 / allocated texture width
    float vscale = 0;          // 1 / allocated texture height

    // `port` tells the current graphics sequence number; with none there is never a context.
    explicit gxtkSurface(KoPort* port = nullptr) : port(port) {}
    ~gxtkSurface() override;

    virtual int Discard();
    virtual int Width() { return width; }
    virtual int Height() { return height; }
    virtual bool Loaded() { return true; }
    virtual void OnUnsafeLoadComplete() { Bind(); }

    // Makes the texture current, creating (or re-creating) it first when it does not belong to
    // the current context. Does nothing while there is no context.
    void Bind();
    // Takes over a malloc'd pixel buffer and premultiplies it by alpha.
    void SetData(unsigned char* pixels, int width, int height, int depth);
    // Writes a rectangle of ARGB values (alpha in the top byte) premultiplied into an RGBA
    // surface and its live texture. The rectangle is clipped to the surface.
    void SetSubData(int x, int y, int w, int h, const unsigned int* src, int pitch);

   private:
    KoPort* port;  // lives as long as the program

    int CurrentSeq() const { return port ? port->GraphicsSeq() : 0; }
    void AllocateTexture();
};
