// surface.cpp: gxtkSurface: premultiplication of the pixel copy, lazy texture creation with the
// power-of-two retry, partial updates and release.
// Depends on: surface.h, gl_calls.h, runtime (gc_ext_malloced), port/port.h (the graphics sequence
// number).
#include "graphics/surface.h"

#include <cstdlib>
#include <cstring>

#include "graphics/gl_calls.h"

// ---- pixel formats -----------------------------------------------------------------------------

// Bytes per pixel -> GL format; the alpha byte (if any) premultiplies the colour bytes before it.
struct DepthFormat {
    int depth;
    GLenum format;
    int colourBytes;  // bytes scaled by alpha
    bool hasAlpha;
};
static const DepthFormat kDepthFormats[] = {
    {1, GL_LUMINANCE, 0, false},
    {2, GL_LUMINANCE_ALPHA, 1, true},
    {3, GL_RGB, 0, false},
    {4, GL_RGBA, 3, true},
};

static const DepthFormat* FormatOfDepth(int depth) {
    for (const DepthFormat& f : kDepthFormats)
        if (f.depth == depth) return &f;
    return nullptr;
}

static void Premultiply(unsigned char* p, long pixels, const DepthFormat& f) {
    if (!f.hasAlpha) return;
    for (long i = 0; i < pixels; ++i, p += f.depth) {
        unsigned a = p[f.depth - 1];
        for (int c = 0; c < f.colourBytes; ++c) p[c] = (unsigned char)(p[c] * a / 255);
    }
}

// The smallest power of two >= n (1 for n <= 1).
static int PowerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n && p < (1 << 30)) p <<= 1;
    return p;
}

// ---- gxtkSurface -------------------------------------------------------------------------------

gxtkSurface::~gxtkSurface() {
    Discard();
}

int gxtkSurface::Discard() {
    if (seq != -1 && seq == CurrentSeq()) {
        ko_gl_DeleteTexture(texture);
        seq = -1;
    }
    free(data);
    data = nullptr;
    return 0;
}

void gxtkSurface::SetData(unsigned char* pixels, int w, int h, int d) {
    data = pixels;
    width = w;
    height = h;
    depth = d;
    // Until a texture is made, coordinates are those of an exactly sized one, so drawing
    // without a context (headless) still produces sensible vertices.
    uscale = w > 0 ? 1.0f / w : 0.0f;
    vscale = h > 0 ? 1.0f / h : 0.0f;
    const DepthFormat* f = FormatOfDepth(d);
    if (!f) return;  // unknown depth: format stays unset, the surface still counts as loaded
    format = (int)f->format;
    if (data) Premultiply(data, (long)w * h, *f);
}

void gxtkSurface::Bind() {
    int current = CurrentSeq();
    if (current == 0 || ko_gl_NullMode()) return;
    if (seq == current) {
        ko_gl_BindTexture(texture);
        return;
    }
    seq = current;
    texture = ko_gl_GenTexture();
    ko_gl_BindTexture(texture);
    ko_gl_NearestClampParameters();
    AllocateTexture();
    if (data) ko_gl_TexSubImage2D(0, 0, width, height, (GLenum)format, data);
}

void gxtkSurface::AllocateTexture() {
    int texW = width, texH = height;
    ko_gl_TexImage2D((GLenum)format, texW, texH);
    if (ko_gl_GetError() != GL_NO_ERROR) {
        texW = PowerOfTwoAtLeast(width);
        texH = PowerOfTwoAtLeast(height);
        ko_gl_TexImage2D((GLenum)format, texW, texH);
    }
    uscale = 1.0f / texW;
    vscale = 1.0f / texH;
}

void gxtkSurface::SetSubData(int x, int y, int w, int h, const unsigned int* src, int pitch) {
    if (format != GL_RGBA) return;
    // Clip to the surface; the source rectangle moves with the clipped corner.
    if (x < 0) {
        src -= x;
        w += x;
        x = 0;
    }
    if (y < 0) {
        src -= (long)y * pitch;
        h += y;
        y = 0;
    }
    if (w > width - x) w = width - x;
    if (h > height - y) h = height - y;
    if (w <= 0 || h <= 0) return;
    if (!data) {
        size_t bytes = (size_t)width * height * 4;
        data = (unsigned char*)calloc(bytes, 1);
        if (!data) return;
        gc_ext_malloced((int)bytes);
    }
    for (int row = 0; row < h; ++row) {
        const unsigned int* s = src + (long)row * pitch;
        unsigned char* d = data + ((size_t)(y + row) * width + x) * 4;
        for (int col = 0; col < w; ++col, d += 4) {
            unsigned p = s[col], a = p >> 24;
            d[0] = (unsigned char)(((p >> 16) & 255) * a / 255);
            d[1] = (unsigned char)(((p >> 8) & 255) * a / 255);
            d[2] = (unsigned char)((p & 255) * a / 255);
            d[3] = (unsigned char)a;
        }
    }
    if (seq != CurrentSeq() || ko_gl_NullMode()) return;
    ko_gl_BindTexture(texture);
    if (w == width) {
        ko_gl_TexSubImage2D(x, y, w, h, GL_RGBA, data + (size_t)y * width * 4);
    } else {
        for (int row = 0; row < h; ++row)
            ko_gl_TexSubImage2D(x, y + row, w, 1, GL_RGBA, data + ((size_t)(y + row) * width + x) * 4);
    }
}
