// renderer.h: gxtkGraphics, the drawing device. Every primitive becomes vertices in one
// client-side batch of 1024 vertices, transformed on the CPU by the current 2x3 matrix and
// coloured with the current premultiplied colour; the batch goes to fixed-function OpenGL in one
// draw call when its kind or texture changes, when it is full, when the blend mode or scissor box
// changes to a different value, before a pixel read-back or write, and at the end of the frame.
// Colour, alpha and the matrix travel in the vertices and never break a batch.
// The window size and image files come from the port the renderer is created with.
// Depends on: runtime (Object, String, Array), surface.h, port/port.h (KoPort); OpenGL only
// through gl_calls.h.
#pragma once

#include "graphics/surface.h"
#include "port/port.h"
#include "runtime/runtime.h"

// One batch vertex, used directly as the interleaved GL client arrays (20 bytes).
struct gxtkVertex {
    float x, y;      // window pixels, after the matrix
    float u, v;      // texture coordinates (textured primitives only)
    unsigned color;  // premultiplied R, G, B, A bytes in memory order
};
static_assert(sizeof(gxtkVertex) == 20, "the batch vertex is 20 tightly packed bytes");

class gxtkGraphics : public Object {
   public:
    static constexpr int kMaxVertices = 1024;
    static constexpr int kMaxQuads = kMaxVertices / 4;
    static constexpr int kBlendAlpha = 0;     // premultiplied alpha blending
    static constexpr int kBlendAdditive = 1;  // the one other mode

    int width = 0;  // window size in pixels
    int height = 0;
    unsigned color = 0;  // packed premultiplied colour of new vertices
    float r = 0, g = 0, b = 0;
    float alpha = 0;
    float ix = 1, iy = 0, jx = 0, jy = 1, tx = 0, ty = 0;
    bool tformed = false;
    gxtkVertex vertices[kMaxVertices];
    unsigned short quadIndices[kMaxQuads * 6];
    int primType = 0;  // vertices per primitive of the batch
    int vertCount = 0;
    gxtkSurface* primSurf = nullptr;
    bool texturing = false;  // GL_TEXTURE_2D is on (known from BeginRender on)

    // The blend and scissor state GL holds, so that setting the same state again (the game's
    // replay sets the blend mode before every command) keeps the batch. The blend mode is known
    // from BeginRender on; the scissor only from the first SetScissor of a frame, since a new
    // context between frames starts with its own.
    struct ScissorState {
        bool known = false;
        bool on = false;
        int x = 0, y = 0, w = 0, h = 0;  // GL's box, rows counted from the bottom (when on)
        // Both known and clipping alike; the box of a scissor that is off does not matter.
        bool Same(const ScissorState& o) const {
            return known && o.known && on == o.on && (!on || (x == o.x && y == o.y && w == o.w && h == o.h));
        }
    };
    int blendMode = kBlendAlpha;
    ScissorState scissor;

    // `port` answers the window size and loads image files; null: no window and no files.
    explicit gxtkGraphics(KoPort* port);
    void mark() override;

    virtual int Width() { return width; }
    virtual int Height() { return height; }
    virtual int BeginRender();
    virtual void EndRender() { Flush(); }
    virtual void DiscardGraphics() {}
    virtual gxtkSurface* LoadSurface(String path);
    virtual gxtkSurface* CreateSurface(int w, int h);
    virtual bool LoadSurface__UNSAFE__(gxtkSurface* surface, String path);
    virtual int Cls(float red, float green, float blue);
    virtual int SetAlpha(float a);
    virtual int SetColor(float red, float green, float blue);
    virtual int SetBlend(int mode);
    virtual int SetScissor(int x, int y, int w, int h);
    virtual int SetMatrix(float ix, float iy, float jx, float jy, float tx, float ty);
    virtual int DrawPoint(float x, float y);
    virtual int DrawRect(float x, float y, float w, float h);
    virtual int DrawLine(float x1, float y1, float x2, float y2);
    virtual int DrawOval(float x, float y, float w, float h);
    virtual int DrawPoly(Array<float> xy);
    virtual int DrawPoly2(Array<float> xyuv, gxtkSurface* surface, int srcx, int srcy);
    virtual int DrawSurface(gxtkSurface* surface, float x, float y);
    virtual int DrawSurface2(gxtkSurface* surface, float x, float y, int srcx, int srcy, int srcw, int srch);
    virtual int ReadPixels(Array<int> pixels, int x, int y, int w, int h, int offset, int pitch);
    virtual int WritePixels2(gxtkSurface* surface, Array<int> pixels, int x, int y, int w, int h, int offset,
                             int pitch);

    // Reserves `count` vertices of a primitive of kind `type` (vertices per primitive) with
    // texture `surface` (null: untextured), flushing first when they cannot join the batch.
    gxtkVertex* Begin(int type, int count, gxtkSurface* surface) {
        if (primType != type || primSurf != surface || vertCount + count > kMaxVertices) {
            if (vertCount) Flush();
            primType = type;
            // Through the barrier: the renderer may already have been scanned this cycle, and a
            // surface that then loses its image would be freed under primSurf.
            gc_assign(primSurf, surface);
        }
        gxtkVertex* v = vertices + vertCount;
        vertCount += count;
        return v;
    }
    void Flush();

   private:
    KoPort* port;  // lives as long as the program

    void WindowSize(int* width, int* height);
    void UpdateColor();
    void SetTexturing(bool on);
    void SetPoint(gxtkVertex* v, float x, float y) const {
        if (tformed) {
            v->x = ix * x + jx * y + tx;
            v->y = iy * x + jy * y + ty;
        } else {
            v->x = x;
            v->y = y;
        }
        v->color = color;
    }
    void AddQuad(gxtkSurface* surface, float x, float y, float w, float h, float u0, float v0, float u1,
                 float v1);
};
