// renderer.cpp: gxtkGraphics: frame set-up, state, the batch and its flush, and every drawing
// primitive (points, lines, rectangles, ovals, polygons, surfaces), pixel read-back and write.
// Depends on: renderer.h, surface.h, gl_calls.h, port/port.h (the port: window size, image files).
//
// Sections: construction and frame | state | batch flush | primitives | surfaces and pixels
#include "graphics/renderer.h"

#include <cmath>
#include <vector>

#include "graphics/gl_calls.h"

// ================================================================ construction and frame ========

// The window size as the port reports it (0 x 0 when there is none).
void gxtkGraphics::WindowSize(int* width, int* height) {
    *width = port ? port->GetDeviceWidth() : 0;
    *height = port ? port->GetDeviceHeight() : 0;
}

gxtkGraphics::gxtkGraphics(KoPort* port) : port(port) {
    WindowSize(&width, &height);
    for (int q = 0; q < kMaxQuads; ++q) {
        unsigned short v = (unsigned short)(q * 4);
        unsigned short* i = quadIndices + q * 6;
        i[0] = v;
        i[1] = (unsigned short)(v + 1);
        i[2] = (unsigned short)(v + 2);
        i[3] = v;
        i[4] = (unsigned short)(v + 2);
        i[5] = (unsigned short)(v + 3);
    }
}

void gxtkGraphics::mark() {
    Object::mark();
    gc_mark_q(primSurf);
}

int gxtkGraphics::BeginRender() {
    WindowSize(&width, &height);
    ko_gl_Viewport(0, 0, width, height);
    ko_gl_PixelProjection(width, height);
    ko_gl_ClientArrays(&vertices[0].x, &vertices[0].u, &vertices[0].color, sizeof(gxtkVertex));
    ko_gl_Enable(GL_BLEND);
    ko_gl_BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    blendMode = kBlendAlpha;
    scissor.known = false;
    ko_gl_Disable(GL_TEXTURE_2D);
    texturing = false;
    vertCount = 0;
    return 1;
}

// ================================================================ state =========================

int gxtkGraphics::Cls(float red, float green, float blue) {
    vertCount = 0;
    ko_gl_Clear(red / 255.0f, green / 255.0f, blue / 255.0f);
    return 0;
}

void gxtkGraphics::UpdateColor() {
    color = (unsigned)(int)(255 * alpha) << 24 | (unsigned)(int)(b * alpha) << 16 |
            (unsigned)(int)(g * alpha) << 8 | (unsigned)(int)(r * alpha);
}

int gxtkGraphics::SetAlpha(float a) {
    alpha = a;
    UpdateColor();
    return 0;
}

int gxtkGraphics::SetColor(float red, float green, float blue) {
    r = red;
    g = green;
    b = blue;
    UpdateColor();
    return 0;
}

// Mode 1 adds; every other mode blends premultiplied alpha. Only a change of the blend GL holds
// ends the batch: the vertices already in it were meant for that same blend.
int gxtkGraphics::SetBlend(int mode) {
    int wanted = mode == kBlendAdditive ? kBlendAdditive : kBlendAlpha;
    if (wanted == blendMode) return 0;
    Flush();
    if (wanted == kBlendAdditive)
        ko_gl_BlendFunc(GL_ONE, GL_ONE);
    else
        ko_gl_BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    blendMode = wanted;
    return 0;
}

// The whole window turns scissoring off; any other box clips. The same box again (or off again)
// keeps the batch.
int gxtkGraphics::SetScissor(int x, int y, int w, int h) {
    ScissorState wanted;
    wanted.known = true;
    wanted.on = !(x == 0 && y == 0 && w == Width() && h == Height());
    if (wanted.on) {
        wanted.x = x;
        wanted.y = Height() - y - h;  // GL counts rows from the bottom
        wanted.w = w;
        wanted.h = h;
    }
    if (scissor.Same(wanted)) return 0;
    Flush();
    if (wanted.on) {
        ko_gl_Enable(GL_SCISSOR_TEST);
        ko_gl_Scissor(wanted.x, wanted.y, wanted.w, wanted.h);
    } else {
        ko_gl_Disable(GL_SCISSOR_TEST);
    }
    scissor = wanted;
    return 0;
}

int gxtkGraphics::SetMatrix(float mix, float miy, float mjx, float mjy, float mtx, float mty) {
    ix = mix;
    iy = miy;
    jx = mjx;
    jy = mjy;
    tx = mtx;
    ty = mty;
    tformed = !(ix == 1 && iy == 0 && jx == 0 && jy == 1 && tx == 0 && ty == 0);
    return 0;
}

// ================================================================ batch flush ===================

// Texturing is on exactly while a textured batch is drawn. It is switched off lazily (when an
// untextured batch comes, or at the next frame) rather than after every textured batch: each
// switch makes the GL driver re-validate its pipeline, which for a frame of sprites costs more
// than the drawing of the vertices themselves.
void gxtkGraphics::SetTexturing(bool on) {
    if (on == texturing) return;
    if (on)
        ko_gl_Enable(GL_TEXTURE_2D);
    else
        ko_gl_Disable(GL_TEXTURE_2D);
    texturing = on;
}

void gxtkGraphics::Flush() {
    if (!vertCount) return;
    SetTexturing(primSurf != nullptr);
    if (primSurf) primSurf->Bind();
    switch (primType) {
        case 1:
            ko_gl_DrawArrays(GL_POINTS, 0, vertCount);
            break;
        case 2:
            ko_gl_DrawArrays(GL_LINES, 0, vertCount);
            break;
        case 3:
            ko_gl_DrawArrays(GL_TRIANGLES, 0, vertCount);
            break;
        case 4:
            ko_gl_DrawElements(GL_TRIANGLES, vertCount / 4 * 6, GL_UNSIGNED_SHORT, quadIndices);
            break;
        default:  // polygons and ovals: one fan per primitive
            for (int first = 0; first < vertCount; first += primType)
                ko_gl_DrawArrays(GL_TRIANGLE_FAN, first, primType);
            break;
    }
    vertCount = 0;
}

// ================================================================ primitives ====================

int gxtkGraphics::DrawPoint(float x, float y) {
    SetPoint(Begin(1, 1, nullptr), x, y);
    return 0;
}

int gxtkGraphics::DrawLine(float x1, float y1, float x2, float y2) {
    gxtkVertex* v = Begin(2, 2, nullptr);
    SetPoint(v, x1, y1);
    SetPoint(v + 1, x2, y2);
    return 0;
}

int gxtkGraphics::DrawRect(float x, float y, float w, float h) {
    gxtkVertex* v = Begin(4, 4, nullptr);
    SetPoint(v, x, y);
    SetPoint(v + 1, x + w, y);
    SetPoint(v + 2, x + w, y + h);
    SetPoint(v + 3, x, y + h);
    return 0;
}

// Segments of an oval: about one per pixel of the two (transformed) radii, at least 12, at most
// the batch, otherwise a multiple of 4.
static int OvalSegments(float xr, float yr, bool tformed, float ix, float iy, float jx, float jy) {
    int s;
    if (tformed) {
        float dx = std::sqrt((ix * xr) * (ix * xr) + (iy * xr) * (iy * xr));
        float dy = std::sqrt((jx * yr) * (jx * yr) + (jy * yr) * (jy * yr));
        s = (int)(dx + dy);
    } else {
        s = std::abs((int)xr) + std::abs((int)yr);
    }
    if (s < 12) return 12;
    if (s > gxtkGraphics::kMaxVertices) return gxtkGraphics::kMaxVertices;
    return s & ~3;
}

int gxtkGraphics::DrawOval(float x, float y, float w, float h) {
    float xr = w * 0.5f, yr = h * 0.5f;
    int s = OvalSegments(xr, yr, tformed, ix, iy, jx, jy);
    gxtkVertex* v = Begin(s, s, nullptr);
    for (int i = 0; i < s; ++i) {
        float t = i * 6.2831855f / s;
        SetPoint(v + i, x + xr + std::cos(t) * xr, y + yr - std::sin(t) * yr);
    }
    return 0;
}

int gxtkGraphics::DrawPoly(Array<float> xy) {
    int n = xy.Length() / 2;
    if (n < 1 || n > kMaxVertices) return 0;
    const float* p = xy.Data();
    gxtkVertex* v = Begin(n, n, nullptr);
    for (int i = 0; i < n; ++i) SetPoint(v + i, p[i * 2], p[i * 2 + 1]);
    return 0;
}

int gxtkGraphics::DrawPoly2(Array<float> xyuv, gxtkSurface* surface, int srcx, int srcy) {
    int n = xyuv.Length() / 4;
    if (n < 1 || n > kMaxVertices || !surface) return 0;
    const float* p = xyuv.Data();
    gxtkVertex* v = Begin(n, n, surface);
    for (int i = 0; i < n; ++i, p += 4) {
        SetPoint(v + i, p[0], p[1]);
        v[i].u = (p[2] + srcx) * surface->uscale;
        v[i].v = (p[3] + srcy) * surface->vscale;
    }
    return 0;
}

// ================================================================ surfaces and pixels ===========

void gxtkGraphics::AddQuad(gxtkSurface* surface, float x, float y, float w, float h, float u0, float v0,
                           float u1, float v1) {
    gxtkVertex* v = Begin(4, 4, surface);
    SetPoint(v, x, y);
    SetPoint(v + 1, x + w, y);
    SetPoint(v + 2, x + w, y + h);
    SetPoint(v + 3, x, y + h);
    v[0].u = u0, v[0].v = v0;
    v[1].u = u1, v[1].v = v0;
    v[2].u = u1, v[2].v = v1;
    v[3].u = u0, v[3].v = v1;
}

int gxtkGraphics::DrawSurface(gxtkSurface* surface, float x, float y) {
    if (!surface) return 0;
    float w = (float)surface->Width(), h = (float)surface->Height();
    AddQuad(surface, x, y, w, h, 0, 0, w * surface->uscale, h * surface->vscale);
    return 0;
}

int gxtkGraphics::DrawSurface2(gxtkSurface* surface, float x, float y, int srcx, int srcy, int srcw,
                               int srch) {
    if (!surface) return 0;
    float us = surface->uscale, vs = surface->vscale;
    AddQuad(surface, x, y, (float)srcw, (float)srch, srcx * us, srcy * vs, (srcx + srcw) * us,
            (srcy + srch) * vs);
    return 0;
}

// A w x h rectangle starting at `offset`, rows `pitch` apart, fits an array of `length` elements.
static bool RectFitsArray(int length, int w, int h, int offset, int pitch) {
    if (w <= 0 || h <= 0 || offset < 0 || (h > 1 && pitch < 0)) return false;
    return (long long)offset + (long long)(h - 1) * pitch + w <= length;
}

int gxtkGraphics::ReadPixels(Array<int> pixels, int x, int y, int w, int h, int offset, int pitch) {
    Flush();
    if (!RectFitsArray(pixels.Length(), w, h, offset, pitch)) return 0;
    std::vector<unsigned> buffer((size_t)w * h);
    ko_gl_ReadPixels(x, height - y - h, w, h, GL_BGRA, GL_UNSIGNED_BYTE, buffer.data());
    int* out = pixels.Data() + offset;
    for (int row = 0; row < h; ++row, out += pitch) {
        const unsigned* src = buffer.data() + (size_t)(h - 1 - row) * w;  // GL's last row is our top
        for (int col = 0; col < w; ++col) out[col] = (int)src[col];
    }
    return 0;
}

int gxtkGraphics::WritePixels2(gxtkSurface* surface, Array<int> pixels, int x, int y, int w, int h,
                               int offset, int pitch) {
    Flush();
    if (!surface || !RectFitsArray(pixels.Length(), w, h, offset, pitch)) return 0;
    surface->SetSubData(x, y, w, h, (const unsigned*)pixels.Data() + offset, pitch);
    return 0;
}

gxtkSurface* gxtkGraphics::LoadSurface(String path) {
    gxtkSurface* surface = new gxtkSurface(port);
    if (!LoadSurface__UNSAFE__(surface, path)) return nullptr;
    surface->Bind();
    return surface;
}

bool gxtkGraphics::LoadSurface__UNSAFE__(gxtkSurface* surface, String path) {
    int w = 0, h = 0, d = 0;
    if (!port) return false;
    unsigned char* pixels = port->LoadImageData(path, &w, &h, &d);
    if (!pixels) return false;
    surface->SetData(pixels, w, h, d);
    return true;
}

gxtkSurface* gxtkGraphics::CreateSurface(int w, int h) {
    if (w < 0 || h < 0 || w > 16384 || h > 16384) return nullptr;
    gxtkSurface* surface = new gxtkSurface(port);
    surface->SetData(nullptr, w, h, 4);
    surface->Bind();
    return surface;
}
