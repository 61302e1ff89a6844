// graphics.cpp: images and frames, the drawing context with its matrix stack, and the
// ko_graphics_* module functions.
// Depends on: graphics.h, renderer.h, surface.h, port/data_path.h (the data-path fix-up), runtime
// (koError, collector).
//
// Sections: frames and images | context | module state and frame | matrix | drawing | loading
#include "graphics/graphics.h"

#include <cmath>

#include "port/data_path.h"

// ================================================================ frames and images =============

c_Frame* c_Frame::m_new(int x, int y) {
    m_x = x;
    m_y = y;
    return this;
}

c_Image* c_Image::m_new() {
    return this;
}

void c_Image::mark() {
    Object::mark();
    gc_mark_q(m_surface);
    gc_mark_q(m_frames);
    gc_mark_q(m_source);
}

int c_Image::p_SetHandle(float x, float y) {
    m_handleX = x;
    m_handleY = y;
    m_flags &= ~kImageMidHandle;
    return 0;
}

int c_Image::p_ApplyFlags(int flags) {
    m_flags = flags;
    int count = m_frames.Length();
    if (m_flags & kImageXPadding) {
        for (int i = 0; i < count; ++i) m_frames[i]->m_x += 1;
        m_width -= 2;
    }
    if (m_flags & kImageYPadding) {
        for (int i = 0; i < count; ++i) m_frames[i]->m_y += 1;
        m_height -= 2;
    }
    if (m_flags & kImageMidHandle) p_SetHandle(m_width * 0.5f, m_height * 0.5f);
    if (count == 1 && m_frames[0]->m_x == 0 && m_frames[0]->m_y == 0 && m_width == m_surface->Width() &&
        m_height == m_surface->Height())
        m_flags |= kImageFullFrame;
    return 0;
}

static c_Frame* NewFrame(int x, int y) {
    return (new c_Frame())->m_new(x, y);
}

c_Image* c_Image::p_Init(gxtkSurface* surf, int frameCount, int flags) {
    if (frameCount < 1) frameCount = 1;  // a sheet has at least one frame; never divide by 0
    gc_assign(m_surface, surf);
    m_width = surf->Width() / frameCount;
    m_height = surf->Height();
    gc_assign(m_frames, Array<c_Frame*>(frameCount));
    for (int i = 0; i < frameCount; ++i) gc_assign(m_frames[i], NewFrame(i * m_width, 0));
    p_ApplyFlags(flags);
    return this;
}

c_Image* c_Image::p_Init2(gxtkSurface* surf, int x, int y, int frameWidth, int frameHeight, int frameCount,
                          int flags, c_Image* source, int srcX, int srcY, int srcWidth, int srcHeight) {
    if (frameCount < 0) frameCount = 0;
    gc_assign(m_surface, surf);
    gc_assign(m_source, source);
    gc_assign(m_frames, Array<c_Frame*>(frameCount));
    // Frames are cut like text on a page: left to right, then the next row.
    for (int i = 0; i < frameCount; ++i) {
        bool fits = true;
        if (x + frameWidth > srcWidth) {
            y += frameHeight;
            x = 0;
            fits = frameWidth <= srcWidth;
        }
        if (!fits || y + frameHeight > srcHeight) koError("Image frame outside surface");
        gc_assign(m_frames[i], NewFrame(x + srcX, y + srcY));
        x += frameWidth;
    }
    m_width = frameWidth;
    m_height = frameHeight;
    p_ApplyFlags(flags);
    return this;
}

// ================================================================ context =======================

static const int kMatrixStackStart = 32 * 6;  // room for 32 saved matrices, doubled when full

c_GraphicsContext* c_GraphicsContext::m_new() {
    gc_assign(m_matrixStack, Array<float>(kMatrixStackStart));
    return this;
}

void c_GraphicsContext::mark() {
    Object::mark();
    gc_mark_q(m_defaultFont);
    gc_mark_q(m_font);
    gc_mark_q(m_matrixStack);
}

int c_GraphicsContext::p_Validate() {
    if (m_matDirty) {
        ko_graphics_renderDevice->SetMatrix(m_ix, m_iy, m_jx, m_jy, m_tx, m_ty);
        m_matDirty = 0;
    }
    return 0;
}

// ================================================================ module state and frame ========

gxtkGraphics* ko_graphics_device = nullptr;
c_GraphicsContext* ko_graphics_context = nullptr;
gxtkGraphics* ko_graphics_renderDevice = nullptr;

static void MarkGraphicsRoots() {
    gc_mark_q(ko_graphics_device);
    gc_mark_q(ko_graphics_context);
    gc_mark_q(ko_graphics_renderDevice);
}

void ko_graphics_Init() {
    static bool rootsAdded = false;
    if (!rootsAdded) gc_add_roots(MarkGraphicsRoots);
    rootsAdded = true;
    gc_assign(ko_graphics_device, (gxtkGraphics*)nullptr);
    gc_assign(ko_graphics_context, (new c_GraphicsContext())->m_new());
    gc_assign(ko_graphics_renderDevice, (gxtkGraphics*)nullptr);
}

int ko_graphics_SetGraphicsDevice(gxtkGraphics* dev) {
    gc_assign(ko_graphics_device, dev);
    return 0;
}

int ko_graphics_BeginRender() {
    gc_assign(ko_graphics_renderDevice, ko_graphics_device);
    c_GraphicsContext* ctx = ko_graphics_context;
    ctx->m_matrixSp = 0;
    ko_graphics_SetMatrix(1, 0, 0, 1, 0, 0);
    ko_graphics_SetColor(255, 255, 255);
    ko_graphics_SetAlpha(1);
    ko_graphics_SetBlend(0);
    // The application validates its device size just before the renderer's BeginRender reads the
    // same window size, so the renderer's size is the application's device size here.
    gxtkGraphics* dev = ko_graphics_renderDevice;
    ko_graphics_SetScissor(0, 0, (float)(dev ? dev->Width() : 0), (float)(dev ? dev->Height() : 0));
    return 0;
}

int ko_graphics_EndRender() {
    gc_assign(ko_graphics_renderDevice, (gxtkGraphics*)nullptr);
    return 0;
}

int ko_graphics_SetColor(float r, float g, float b) {
    c_GraphicsContext* ctx = ko_graphics_context;
    ctx->m_colorR = r;
    ctx->m_colorG = g;
    ctx->m_colorB = b;
    if (ko_graphics_renderDevice) ko_graphics_renderDevice->SetColor(r, g, b);
    return 0;
}

int ko_graphics_SetAlpha(float a) {
    ko_graphics_context->m_alpha = a;
    if (ko_graphics_renderDevice) ko_graphics_renderDevice->SetAlpha(a);
    return 0;
}

int ko_graphics_SetBlend(int mode) {
    ko_graphics_context->m_blend = mode;
    if (ko_graphics_renderDevice) ko_graphics_renderDevice->SetBlend(mode);
    return 0;
}

int ko_graphics_SetScissor(float x, float y, float w, float h) {
    c_GraphicsContext* ctx = ko_graphics_context;
    ctx->m_scissorX = x;
    ctx->m_scissorY = y;
    ctx->m_scissorWidth = w;
    ctx->m_scissorHeight = h;
    if (ko_graphics_renderDevice) ko_graphics_renderDevice->SetScissor((int)x, (int)y, (int)w, (int)h);
    return 0;
}

// ================================================================ matrix ========================

// A 2x3 matrix by value, for composing without touching the context in between.
struct Matrix {
    float ix, iy, jx, jy, tx, ty;
};

static Matrix CurrentMatrix(const c_GraphicsContext* ctx) {
    return {ctx->m_ix, ctx->m_iy, ctx->m_jx, ctx->m_jy, ctx->m_tx, ctx->m_ty};
}

// m times (a, b, c, d, e, f): the given matrix is applied to points first, then m.
static inline Matrix Times(const Matrix& m, float a, float b, float c, float d, float e, float f) {
    return {m.ix * a + m.jx * b, m.iy * a + m.jy * b,        m.ix * c + m.jx * d,
            m.iy * c + m.jy * d, m.ix * e + m.jx * f + m.tx, m.iy * e + m.jy * f + m.ty};
}

static void StoreMatrix(c_GraphicsContext* ctx, const Matrix& m) {
    ctx->m_ix = m.ix;
    ctx->m_iy = m.iy;
    ctx->m_jx = m.jx;
    ctx->m_jy = m.jy;
    ctx->m_tx = m.tx;
    ctx->m_ty = m.ty;
    ctx->m_tformed = (m.ix != 1 || m.iy != 0 || m.jx != 0 || m.jy != 1 || m.tx != 0 || m.ty != 0) ? 1 : 0;
    ctx->m_matDirty = 1;
}

int ko_graphics_SetMatrix(float ix, float iy, float jx, float jy, float tx, float ty) {
    StoreMatrix(ko_graphics_context, {ix, iy, jx, jy, tx, ty});
    return 0;
}

int ko_graphics_SetMatrix2(Array<float> m) {
    return ko_graphics_SetMatrix(m[0], m[1], m[2], m[3], m[4], m[5]);
}

// The given matrix is applied to points first, then the current one.
int ko_graphics_Transform(float a, float b, float c, float d, float e, float f) {
    c_GraphicsContext* ctx = ko_graphics_context;
    StoreMatrix(ctx, Times(CurrentMatrix(ctx), a, b, c, d, e, f));
    return 0;
}

int ko_graphics_Transform2(Array<float> m) {
    return ko_graphics_Transform(m[0], m[1], m[2], m[3], m[4], m[5]);
}

int ko_graphics_Translate(float x, float y) {
    return ko_graphics_Transform(1, 0, 0, 1, x, y);
}

int ko_graphics_Rotate(float angle) {
    float r = angle * 0.0174532924f;
    float c = (float)std::cos((double)r), s = (float)std::sin((double)r);
    return ko_graphics_Transform(c, -s, s, c, 0, 0);
}

int ko_graphics_Scale(float sx, float sy) {
    return ko_graphics_Transform(sx, 0, 0, sy, 0, 0);
}

int ko_graphics_PushMatrix() {
    c_GraphicsContext* ctx = ko_graphics_context;
    int sp = ctx->m_matrixSp;
    if (sp == ctx->m_matrixStack.Length()) {
        Array<float> bigger(sp * 2);
        for (int i = 0; i < sp; ++i) bigger[i] = ctx->m_matrixStack[i];
        gc_assign(ctx->m_matrixStack, bigger);
    }
    float* m = ctx->m_matrixStack.Data() + sp;
    m[0] = ctx->m_ix;
    m[1] = ctx->m_iy;
    m[2] = ctx->m_jx;
    m[3] = ctx->m_jy;
    m[4] = ctx->m_tx;
    m[5] = ctx->m_ty;
    ctx->m_matrixSp = sp + 6;
    return 0;
}

int ko_graphics_PopMatrix() {
    c_GraphicsContext* ctx = ko_graphics_context;
    if (ctx->m_matrixSp < 6) return 0;  // nothing saved: keep the matrix
    ctx->m_matrixSp -= 6;
    const float* m = ctx->m_matrixStack.Data() + ctx->m_matrixSp;
    return ko_graphics_SetMatrix(m[0], m[1], m[2], m[3], m[4], m[5]);
}

// ================================================================ drawing =======================

// The render device after the matrix has been passed on, or null outside a frame.
static gxtkGraphics* ValidatedDevice() {
    if (!ko_graphics_renderDevice) return nullptr;
    ko_graphics_context->p_Validate();
    return ko_graphics_renderDevice;
}

int ko_graphics_DrawRect(float x, float y, float w, float h) {
    if (gxtkGraphics* dev = ValidatedDevice()) dev->DrawRect(x, y, w, h);
    return 0;
}

int ko_graphics_DrawLine(float x1, float y1, float x2, float y2) {
    if (gxtkGraphics* dev = ValidatedDevice()) dev->DrawLine(x1, y1, x2, y2);
    return 0;
}

int ko_graphics_DrawEllipse(float x, float y, float xr, float yr) {
    if (gxtkGraphics* dev = ValidatedDevice()) dev->DrawOval(x - xr, y - yr, 2 * xr, 2 * yr);
    return 0;
}

// Draws frame `frame` of `img` with its top-left corner at (x, y) in current matrix space.
static void DrawFrameAt(gxtkGraphics* dev, c_Image* img, float x, float y, int frame) {
    if (img->m_flags & kImageFullFrame) {
        dev->DrawSurface(img->m_surface, x, y);
        return;
    }
    if (frame < 0 || frame >= img->m_frames.Length()) return;  // no such frame: nothing to draw
    c_Frame* f = img->m_frames[frame];
    dev->DrawSurface2(img->m_surface, x, y, f->m_x, f->m_y, img->m_width, img->m_height);
}

int ko_graphics_DrawImage(c_Image* img, float x, float y, int frame) {
    gxtkGraphics* dev = ValidatedDevice();
    if (dev && img) DrawFrameAt(dev, img, x - img->m_handleX, y - img->m_handleY, frame);
    return 0;
}

// Scaled about the handle, then rotated (counter-clockwise on screen for positive angles), then
// placed with the handle at (x, y). The four transforms are composed in a local matrix, in the
// same order and with the same arithmetic as four ko_graphics_Transform calls, and stored once.
int ko_graphics_DrawImage2(c_Image* img, float x, float y, float rotation, float scaleX, float scaleY,
                           int frame) {
    if (!ko_graphics_renderDevice || !img) return 0;
    c_GraphicsContext* ctx = ko_graphics_context;
    ko_graphics_PushMatrix();
    float r = rotation * 0.0174532924f;
    // Unturned sprites are the common case; sin 0 and cos 0 are exactly 0 and 1.
    float s = r == 0 ? 0.0f : (float)std::sin((double)r), c = r == 0 ? 1.0f : (float)std::cos((double)r);
    Matrix m = Times(CurrentMatrix(ctx), 1, 0, 0, 1, x, y);
    m = Times(m, c, -s, s, c, 0, 0);
    m = Times(m, scaleX, 0, 0, scaleY, 0, 0);
    m = Times(m, 1, 0, 0, 1, -img->m_handleX, -img->m_handleY);
    StoreMatrix(ctx, m);
    DrawFrameAt(ValidatedDevice(), img, 0, 0, frame);
    ko_graphics_PopMatrix();
    return 0;
}

// ================================================================ loading and font ==============

static gxtkSurface* LoadSurfaceOf(String path) {
    if (!ko_graphics_device) return nullptr;
    return ko_graphics_device->LoadSurface(ko_data_FixDataPath(path));
}

c_Image* ko_graphics_LoadImage(String path, int frameCount, int flags) {
    gxtkSurface* surface = LoadSurfaceOf(path);
    if (!surface) return nullptr;
    return (new c_Image())->m_new()->p_Init(surface, frameCount, flags);
}

c_Image* ko_graphics_LoadImage2(String path, int frameWidth, int frameHeight, int frameCount, int flags) {
    gxtkSurface* surface = LoadSurfaceOf(path);
    if (!surface) return nullptr;
    return (new c_Image())
        ->m_new()
        ->p_Init2(surface, 0, 0, frameWidth, frameHeight, frameCount, flags, nullptr, 0, 0, surface->Width(),
                  surface->Height());
}

int ko_graphics_SetFont(c_Image* font, int firstChar) {
    c_GraphicsContext* ctx = ko_graphics_context;
    if (!font) {
        if (!ctx->m_defaultFont)
            gc_assign(ctx->m_defaultFont, ko_graphics_LoadImage("zest_font.png", 96, kImageXPadding));
        font = ctx->m_defaultFont;
        firstChar = 32;
    }
    gc_assign(ctx->m_font, font);
    ctx->m_firstChar = firstChar;
    return 0;
}
