// graphics.h: the game-side graphics module: images cut into equally sized frames of one surface,
// the drawing state (matrix and its stack, colour, alpha, blend, scissor, font) kept in one
// c_GraphicsContext and passed to the renderer only when needed, and the ko_graphics_* calls the
// game draws with.
// Depends on: runtime (Object, Array, String, koError), renderer.h, surface.h, port/data_path.h
// (the data-path fix-up).
#pragma once

#include "graphics/renderer.h"
#include "graphics/surface.h"
#include "runtime/runtime.h"

// Image flags.
enum : int {
    kImageMidHandle = 1,      // handle at the frame centre (cleared once applied)
    kImageXPadding = 2,       // frames have a one-pixel border left and right
    kImageYPadding = 4,       // ... and above and below
    kImageFullFrame = 65536,  // one frame covering the whole surface: drawn as the surface
};

class c_Frame : public Object {
   public:
    int m_x = 0;  // top-left corner inside the surface
    int m_y = 0;
    c_Frame* m_new(int x, int y);
};

class c_Image : public Object {
   public:
    gxtkSurface* m_surface = nullptr;
    int m_width = 0;  // size of one frame
    int m_height = 0;
    Array<c_Frame*> m_frames;
    int m_flags = 0;
    float m_handleX = 0;
    float m_handleY = 0;
    c_Image* m_source = nullptr;

    c_Image* m_new();
    int p_SetHandle(float x, float y);
    int p_ApplyFlags(int flags);
    c_Image* p_Init(gxtkSurface* surf, int frameCount, int flags);
    c_Image* p_Init2(gxtkSurface* surf, int x, int y, int frameWidth, int frameHeight, int frameCount,
                     int flags, c_Image* source, int srcX, int srcY, int srcWidth, int srcHeight);
    void mark() override;
};

class c_GraphicsContext : public Object {
   public:
    c_Image* m_defaultFont = nullptr;
    c_Image* m_font = nullptr;
    int m_firstChar = 0;
    int m_matrixSp = 0;  // floats in use on the matrix stack, 6 per saved matrix
    float m_ix = 1, m_iy = 0, m_jx = 0, m_jy = 1, m_tx = 0, m_ty = 0;
    int m_tformed = 0;
    int m_matDirty = 0;  // the renderer has not been given the current matrix yet
    float m_colorR = 0, m_colorG = 0, m_colorB = 0;
    float m_alpha = 0;
    int m_blend = 0;
    float m_scissorX = 0, m_scissorY = 0, m_scissorWidth = 0, m_scissorHeight = 0;
    Array<float> m_matrixStack;

    c_GraphicsContext* m_new();
    int p_Validate();
    void mark() override;
};

// ---- module globals ----------------------------------------------------------------------------

extern gxtkGraphics* ko_graphics_device;
extern c_GraphicsContext* ko_graphics_context;
extern gxtkGraphics* ko_graphics_renderDevice;  // the device while a frame renders, else null

// Gives the module globals their start values and registers them with the collector.
void ko_graphics_Init();

// ---- module functions --------------------------------------------------------------------------

int ko_graphics_SetGraphicsDevice(gxtkGraphics* dev);
int ko_graphics_BeginRender();
int ko_graphics_EndRender();
c_Image* ko_graphics_LoadImage(String path, int frameCount, int flags);
c_Image* ko_graphics_LoadImage2(String path, int frameWidth, int frameHeight, int frameCount, int flags);
int ko_graphics_SetFont(c_Image* font, int firstChar);
int ko_graphics_SetColor(float r, float g, float b);
int ko_graphics_SetAlpha(float a);
int ko_graphics_SetBlend(int mode);
int ko_graphics_SetScissor(float x, float y, float w, float h);
int ko_graphics_SetMatrix(float ix, float iy, float jx, float jy, float tx, float ty);
int ko_graphics_SetMatrix2(Array<float> m);
int ko_graphics_Transform(float a, float b, float c, float d, float e, float f);
int ko_graphics_Transform2(Array<float> m);
int ko_graphics_Translate(float x, float y);
int ko_graphics_Rotate(float angle);
int ko_graphics_Scale(float sx, float sy);
int ko_graphics_PushMatrix();
int ko_graphics_PopMatrix();
int ko_graphics_DrawRect(float x, float y, float w, float h);
int ko_graphics_DrawLine(float x1, float y1, float x2, float y2);
int ko_graphics_DrawEllipse(float x, float y, float xr, float yr);
int ko_graphics_DrawImage(c_Image* img, float x, float y, int frame);
int ko_graphics_DrawImage2(c_Image* img, float x, float y, float rotation, float scaleX, float scaleY,
                           int frame);
