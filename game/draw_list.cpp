// The draw-command list: every drawing primitive of the game appends one 15-float record with
// the drawing state of the moment, and p_OnRender replays the list once per rendered frame,
// scaled from the 640 x 480 virtual screen onto the window.
// Depends on: game/myapp.h, game/globals.h, graphics/graphics.h (colour, alpha, blend,
// rectangles, ellipses, lines, image frames), host/app.h (clock, device size).
//
// Sections: record layout | drawing state | primitives | replay
#include "game/myapp.h"

#include "game/globals.h"
#include "graphics/graphics.h"
#include "host/app.h"

// ================================================================ record layout

namespace {

const int kRecord = 15;
const int kListCapacity = 37485;  // a record only fits while the count is below this
const float kCodeRect = -3717, kCodeOval = -3716, kCodeLine = -3715;

enum Slot {
    kSlotCode = 0,
    kSlotX = 1,
    kSlotY = 2,
    kSlotRot = 3,
    kSlotW = 4,
    kSlotH = 5,
    kSlotFrame = 6,
    kSlotAlpha = 7,
    kSlotR = 10,
    kSlotG = 11,
    kSlotB = 12,
    kSlotBlend = 13,
};

}  // namespace

// ================================================================ drawing state

int c_MyApp::p_SetSize(float sx, float sy) {
    m_SizeX = sx;
    m_SizeY = sy > kOmitted ? sy : sx;
    return 0;
}

int c_MyApp::p_SetRot(float angle) {
    m_Rot = -angle;
    return 0;
}

int c_MyApp::p_SetCol(float r, float g, float b, float a) {
    m_ColR = r;
    m_ColG = g;
    m_ColB = b;
    if (a > kOmitted) m_Alpha = a;
    return 0;
}

int c_MyApp::p_Alpha(float a) {
    m_Alpha = a;
    return 0;
}

int c_MyApp::p_ResetDraw() {
    m_SizeX = m_SizeY = 1;
    m_ColR = m_ColG = m_ColB = 255;
    m_Rot = 0;
    m_Alpha = 1;
    m_Blend = 1;
    return 0;
}

int c_MyApp::p_CLS2D(float r, float g, float b, float a) {
    if (r > kOmitted) {
        m_BackR = r;
        m_BackG = g;
        m_BackB = b;
        m_BackA = a;
    }
    p_ResetDraw();
    m_DrawCount = 0;
    return 0;
}

// ================================================================ primitives

// Appends one record; a full list drops the command without notice.
int c_MyApp::p_AddCommand(float code, float x, float y, float w, float h, float frame) {
    if (m_DrawCount >= kListCapacity) return 0;
    float* rec = m_DrawList.Data() + m_DrawCount;
    rec[kSlotCode] = code;
    rec[kSlotX] = x;
    rec[kSlotY] = y;
    rec[kSlotRot] = m_Rot;
    rec[kSlotW] = w;
    rec[kSlotH] = h;
    rec[kSlotFrame] = frame;
    rec[kSlotAlpha] = m_Alpha;
    rec[kSlotR] = m_ColR;
    rec[kSlotG] = m_ColG;
    rec[kSlotB] = m_ColB;
    rec[kSlotBlend] = static_cast<float>(m_Blend);
    m_DrawCount += kRecord;
    return 0;
}

int c_MyApp::p_DrawImg(int image, float x, float y, float frame) {
    return p_AddCommand(static_cast<float>(image), x, y, m_SizeX, m_SizeY, frame);
}

int c_MyApp::p_Rect(float x, float y, float w, float h) {
    return p_AddCommand(kCodeRect, x, y, w, h, 0);
}

int c_MyApp::p_Oval(float x, float y, float xr, float yr) {
    return p_AddCommand(kCodeOval, x, y, xr, yr, 0);
}

// ================================================================ replay

// One record: rectangles, ovals and lines go straight to the renderer in device pixels; an
// image command draws its frame about the frame's handle. Image numbers outside the table,
// empty slots and frames the image does not have draw nothing.
void c_MyApp::p_ReplayCommand(int at, float scale, float offX, float offY) {
    const float* rec = m_DrawList.Data() + at;
    ko_graphics_SetAlpha(rec[kSlotAlpha]);
    ko_graphics_SetColor(rec[kSlotR], rec[kSlotG], rec[kSlotB]);
    ko_graphics_SetBlend(0);
    float code = rec[kSlotCode];
    float x = rec[kSlotX] * scale + offX;
    float y = rec[kSlotY] * scale + offY;
    if (code == kCodeRect) {
        ko_graphics_DrawRect(x, y, rec[kSlotW] * scale, rec[kSlotH] * scale);
    } else if (code == kCodeOval) {
        ko_graphics_DrawEllipse(x, y, rec[kSlotW] * scale, rec[kSlotH] * scale);
    } else if (code == kCodeLine) {
        ko_graphics_DrawLine(x, y, rec[kSlotW] * scale + offX, rec[kSlotH] * scale + offY);
    } else if (code > -1) {
        if (code >= static_cast<float>(m_Images.Length())) return;
        c_Image* image = m_Images[static_cast<int>(code)];
        if (image == nullptr) return;
        float frameF = rec[kSlotFrame];
        if (!(frameF > -1) || frameF >= static_cast<float>(image->m_frames.Length())) return;
        ko_graphics_DrawImage2(image, x, y, rec[kSlotRot], rec[kSlotW] * scale * m_ResInv,
                               rec[kSlotH] * scale * m_ResInv, static_cast<int>(frameF));
    }
}

void c_MyApp::p_OnRender() {
    // Render rate estimate.
    int now = ko_app_Millisecs();
    if (now > m_RenderLastMs) m_RenderFps = 1000 / (now - m_RenderLastMs);
    m_RenderFpsAvg = (m_RenderFpsAvg * 9 + m_RenderFps) / 10;
    m_RenderLastMs = ko_app_Millisecs();

    // The screen is cleared by drawing, so the clear colour may be translucent.
    int devW = ko_app_DeviceWidth(), devH = ko_app_DeviceHeight();
    ko_graphics_SetColor(m_BackR, m_BackG, m_BackB);
    ko_graphics_SetAlpha(m_BackA);
    ko_graphics_DrawRect(-1, -1, static_cast<float>(devW + 2), static_cast<float>(devH + 2));
    ko_graphics_SetColor(255, 255, 255);
    ko_graphics_SetAlpha(1);
    if (devW != m_DevW || devH != m_DevH) {
        m_Resized = 1;
        m_DevW = devW;
        m_DevH = devH;
    }

    // The larger of the two scales fills the window; the game lays out in jscrw x jscrh.
    float w = static_cast<float>(devW), h = static_cast<float>(devH), m = overscan;
    float sx = (w - 2 * m) / rawscrw, sy = (h - 2 * m) / rawscrh;
    float scale;
    if (sx >= sy) {
        m_ScaleMode = 1;
        scale = sx;
        jscrw = w / (w / rawscrw);
        jscrh = h / (w / rawscrw);
    } else {
        m_ScaleMode = 2;
        scale = sy;
        jscrw = w / (h / rawscrh);
        jscrh = h / (h / rawscrh);
    }
    // A window of zero size (minimised) lays out at the design size instead of dividing by zero.
    if (!(jscrw == jscrw) || !(jscrh == jscrh)) {
        jscrw = rawscrw;
        jscrh = rawscrh;
    }
    m_ScaleX = m_ScaleY = scale;
    m_Landscape = jscrh <= jscrw ? 1 : 0;
    float offX = m, offY = devW != 0 ? m * h / w : 0.0f;

    for (int i = 0; i + kRecord <= m_DrawCount; i += kRecord) p_ReplayCommand(i, scale, offX, offY);
}
