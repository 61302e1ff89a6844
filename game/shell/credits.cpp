// The credits overlay, drawn as a television test card over the menu: a grid of squares with
// coloured edges that flies together as the overlay fades in, the test-card circle with the
// credit lines scrolling through it, the title logo and four round gauges (device size and
// update rate, virtual size and render rate, a speedometer, the studio logo). A click or RB, A
// or B closes it; the back key closes it too (in the frame's key latch).
// Depends on: game/myapp.h, game/globals.h (screen size, CreditText), game/shell/shell_ui.h,
// host/app.h (device size).
//
// Sections: grid | scroller | gauges | the overlay
#include <algorithm>
#include <cmath>

#include "game/globals.h"
#include "game/myapp.h"
#include "game/shell/shell_ui.h"
#include "host/app.h"

using namespace shell;

namespace {

const int kSpeedometerFrame = 12;

// The test card's geometry for one frame: t is the fade (0..30), s = 30 - t how far apart the
// squares still are.
struct Card {
    float w, h;
    float c;       // cell size
    int n, m;      // columns and rows (the grid has n + 1 by m + 1 squares)
    float x0, y0;  // grid origin
    float q;       // square size, growing during the first 20 frames
    float t, s;
};

Card MakeCard(int fade) {
    Card k;
    k.w = jscrw;
    k.h = jscrh;
    k.c = std::max(k.w / 12, k.h / 12);
    k.n = static_cast<int>(k.w / k.c);
    k.m = static_cast<int>(k.h / k.c);
    k.x0 = k.w / 2 - k.n * k.c / 2;
    k.y0 = k.h / 2 - k.m * k.c / 2;
    k.t = static_cast<float>(fade);
    k.s = 30 - k.t;
    k.q = fade < 20 ? k.c * k.t / 20 : k.c;
    return k;
}

// ================================================================ grid

// Offset from the middle in whole cells, never 0, so every square flies in from outside.
int Spread(int i, int count) {
    int d = i - count / 2;
    return d < 1 ? d - 1 : d;
}

float Channel(float v) {
    v = std::trunc(v);
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// The coloured inset of an edge square: red to green along the top, green to blue down the left,
// red to blue down the right, a grey ramp along the bottom (later rules win where two meet).
void EdgeColour(const Card& k, int i, int j, float* r, float* g, float* b) {
    float a = 512.0f / (k.n - 2) * (i - 1);
    float bb = 512.0f / (k.m - 2) * (j - 1);
    if (j == 0) *r = a, *g = 512 - a, *b = 0;
    if (i == 0) *r = 0, *g = 512 - bb, *b = bb;
    if (i == k.n) *r = 512 - bb, *g = 0, *b = bb;
    if (j == k.m) *r = *g = *b = 255.0f / (k.n - 2) * (i - 1);
    *r = Channel(*r);
    *g = Channel(*g);
    *b = Channel(*b);
}

void Square(c_MyApp* app, const Card& k, int i, int j) {
    float di = static_cast<float>(Spread(i, k.n)), dj = static_cast<float>(Spread(j, k.m));
    float x = k.x0 + i * k.c + k.s * di * std::fabs(di) - k.q / 2;
    float y = k.y0 + j * k.c + k.s * dj * std::fabs(dj) - k.q / 2;
    bool top = j == 0, bottom = j == k.m, left = i == 0, right = i == k.n;
    bool edge = top || bottom || left || right;
    float shade = edge ? 0.0f : 255.0f;
    app->p_SetCol(shade, shade, shade);
    app->p_Rect(x, y, k.q + 1, k.q + 1);

    if (!edge) {
        app->p_SetCol(128, 128, 128);
        if (j == k.m - 1 && i >= 4 && i <= k.n - 3) {
            // The inner squares of the last row join into a bar.
            app->p_Rect(x - 6, y + 2, i == k.n - 3 ? k.q + 4 : k.q + 24, k.q - 4);
        } else {
            app->p_Rect(x + 2, y + 2, k.q - 4, k.q - 4);
        }
        return;
    }
    if ((top || bottom) && (left || right)) return;  // corners stay black
    float r = 0, g = 0, b = 0;
    EdgeColour(k, i, j, &r, &g, &b);
    app->p_SetCol(r, g, b);
    if (top || bottom) {
        app->p_Rect(x + 8, y, k.q - 16, k.q);
    } else {
        app->p_Rect(x, y + 8, k.q, k.q - 16);
    }
}

void Grid(c_MyApp* app, const Card& k) {
    for (int i = 0; i <= k.n; ++i) {
        for (int j = 0; j <= k.m; ++j) Square(app, k, i, j);
    }
}

// ================================================================ scroller

// Eight lines pass through the circle, each fully visible within 12 pixels of the middle and
// gone beyond 52. The last credit line ("End") is never shown: the list wraps before it.
void Scroller(c_MyApp* app, const Card& k) {
    app->m_CreditScroll -= 0.3f;
    if (AnyPad(app, kDown) || AnyPad(app, kUp)) app->m_CreditScroll -= 1.5f;
    if (app->m_CreditScroll < -16) {
        app->m_CreditScroll += 16;
        app->m_CreditLine += 1;
    }
    int shown = CreditText.Length() - 1;
    if (shown < 1) return;
    app->p_SetCol(255, 255, 255);
    for (int line = -3; line <= 4; ++line) {
        int index = ((app->m_CreditLine + line) % shown + shown) % shown;
        float alpha = 1 - (std::fabs((16.0f * line + app->m_CreditScroll) / 40) - 0.3f);
        app->p_Alpha(std::min(1.0f, std::max(0.0f, alpha)));
        float y = k.h / 2 - 24 * k.s + 16.0f * line + app->m_CreditScroll;
        app->p_Text(k.w / 2 + 24, y, CreditText[index], 0.8f, 0.8f);
    }
}

// ================================================================ gauges

void Dial(c_MyApp* app, const Card& k, float x, float y) {
    app->p_SetCol(255, 255, 255);
    app->p_Oval(x, y, k.q, k.q);
    app->p_SetCol(128, 128, 128);
    app->p_Oval(x, y, k.q - 3, k.q - 3);
    app->p_SetCol(255, 255, 255);
}

void Figures(c_MyApp* app, float x, float y, int a, int b, int c) {
    const int values[] = {a, b, c};
    for (int i = 0; i < 3; ++i) app->p_Text(x, y + 16.0f * (i - 1), String(values[i]), 0.8f, 0.8f);
}

void Gauges(c_MyApp* app, const Card& k) {
    float alpha = k.t / 30;
    app->p_SetSize(1);
    app->p_Alpha(alpha);
    float left = k.x0 + 1.5f * k.c - 6 * k.s, right = k.x0 + (k.n - 1.5f) * k.c + 6 * k.s;
    float top = k.y0 + 1.5f * k.c - 3 * k.s, bottom = k.y0 + (k.m - 1.5f) * k.c + 3 * k.s;

    Dial(app, k, left, top);
    Figures(app, left, top, ko_app_DeviceWidth(), ko_app_DeviceHeight(), app->m_FpsAvg);
    Dial(app, k, right, top);
    Figures(app, right, top, static_cast<int>(std::floor(k.w)), static_cast<int>(std::floor(k.h)),
            app->m_RenderFpsAvg);
    Dial(app, k, left, bottom);
    app->p_DrawImg(kImgButtons, left, bottom, kSpeedometerFrame);
    Dial(app, k, right, bottom);
    app->p_SetSize(0.3f);
    app->p_DrawImg(kImgStudioLogo, right, bottom, 0);
    app->p_SetSize(1);
}

// ================================================================ the overlay

void Close(c_MyApp* app) {
    app->m_CreditsOpen = 0;
    Click(app);
}

}  // namespace

int c_MyApp::p_CreditBox() {
    Card k = MakeCard(m_CreditsFade);
    float alpha = k.t / 30;
    p_SetSize(1);
    p_SetRot(0);
    p_SetCol(255, 255, 255, alpha);
    m_Blend = 1;
    Grid(this, k);

    p_SetCol(255, 255, 255, alpha);
    p_DrawImg(kImgTestcard, k.w / 2, k.h / 2 - 24 * k.s, 0);
    Scroller(this, k);

    p_SetCol(255, 255, 255, alpha);
    p_SetSize(0.4f);
    p_DrawImg(kImgLogo, k.w / 2, k.y0 + (k.m - 1) * k.c + 4 * k.s, 0);
    Gauges(this, k);

    // A click that closes the credits sets the input latch, so it presses nothing underneath.
    if (m_MouseDown > 0 && m_InputLatch == 0) {
        m_InputLatch = 1;
        Close(this);
    }
    if (m_KeyDelay == 0 && (AnyPad(this, kRB) || AnyPad(this, kA) || AnyPad(this, kB))) {
        m_KeyDelay = 1;
        Close(this);
    }
    return 0;
}
