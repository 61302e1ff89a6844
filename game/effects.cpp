// Effects of the play screen: the drifting star field behind the room and the particle table,
// whose one kind is the floating points number shown where a coin or spin token was taken.
// Depends on: game/myapp.h (c_MyApp), game/globals.h (screen size, overscan, random generator),
// game/play_defs.h; the drawing primitives and text of the game.
//
// Sections: palette - stars - points and particles
#include "game/myapp.h"
#include "game/globals.h"
#include "game/play_defs.h"

#include <algorithm>
#include <cmath>

using namespace play;

namespace {

// ===== Palette ==============================================================================
// Colour index -> factors of 255 for red, green and blue; any other index is a dim grey.
struct Rgb {
    float r, g, b;
};
const Rgb kPalette[] = {
    {0.3f, 0.3f, 0.3f},  // 0 (and any index outside the table)
    {1.0f, 0.1f, 0.1f},  // 1
    {1.0f, 0.5f, 0.1f},  // 2
    {1.0f, 1.0f, 0.1f},  // 3
    {0.1f, 1.0f, 0.1f},  // 4
    {0.1f, 1.0f, 1.0f},  // 5
    {0.1f, 0.1f, 1.0f},  // 6
    {0.5f, 0.1f, 1.0f},  // 7
    {1.0f, 0.1f, 0.5f},  // 8
    {1.0f, 1.0f, 1.0f},  // 9
};

Rgb PaletteColour(float index) {
    int i = int(index);
    if (i < 1 || i > 9 || float(i) != index) return kPalette[0];
    return kPalette[i];
}

// Star and particle record elements.
constexpr int kFrameEl = 0, kX = 1, kY = 2, kDepth = 3, kAngle = 5, kSpinEl = 6;
constexpr int kKind = 0, kVelX = 3, kVelY = 4, kLife = 7, kColour = 8, kNumber = 9;

// Highest record index a table of `floats` floats can hold.
int LastRecord(int floats) {
    return floats / kRecordFloats - 1;
}

// ===== Stars ================================================================================

float NewDepth() {
    return ko_random_Rnd() * 0.6f + 0.2f;
}
float NewStarFrame() {
    return std::floor(ko_random_Rnd() * 255.99f);
}
float NewStarX() {
    return ko_random_Rnd() * (jscrw + 16) - 8;
}
float NewStarY() {
    return ko_random_Rnd() * (jscrh + 16) - 8;
}

void ScatterStar(float* s) {
    s[kFrameEl] = NewStarFrame();
    s[kX] = NewStarX();
    s[kY] = NewStarY();
    s[kDepth] = NewDepth();
    s[kAngle] = ko_random_Rnd() * 360;
    s[kSpinEl] = ko_random_Rnd() - 0.5f;
}

// A star that drifts off one edge comes back at the opposite one with a fresh look.
void WrapStar(float* s) {
    float m = overscan + 16;
    float spanX = jscrw + 2 * overscan + 32;
    float spanY = jscrh + 2 * overscan + 32;
    if (s[kX] < -m || s[kX] > jscrw + m) {
        s[kX] += s[kX] < -m ? spanX : -spanX;
        s[kY] = NewStarY();
        s[kDepth] = NewDepth();
        s[kFrameEl] = NewStarFrame();
    }
    if (s[kY] < -m || s[kY] > jscrh + m) {
        s[kY] += s[kY] < -m ? spanY : -spanY;
        s[kX] = NewStarX();
        s[kDepth] = NewDepth();
        s[kFrameEl] = NewStarFrame();
    }
}

}  // namespace

int c_MyApp::p_ResetStars(int n) {
    if (n >= 1 && n <= 499) m_StarCount = n;
    int last = std::min(m_StarCount, LastRecord(m_Stars.Length()));
    for (int i = 0; i <= last; ++i) ScatterStar(&m_Stars[i * kRecordFloats]);
    return 0;
}

int c_MyApp::p_DoStars(float dx, float dy) {
    p_ResetDraw();
    int last = std::min(m_StarCount, LastRecord(m_Stars.Length()));
    for (int i = 0; i <= last; ++i) {
        float* s = &m_Stars[i * kRecordFloats];
        s[kX] += dx * s[kDepth];
        s[kY] += dy * s[kDepth];
        WrapStar(s);
        s[kAngle] += s[kSpinEl];
        p_Alpha(s[kDepth]);
        p_DrawImg(kImgParts, s[kX], s[kY], s[kFrameEl]);
    }
    p_ResetDraw();
    return 0;
}

// ===== Points and particles =================================================================

int c_MyApp::p_Gimme(int points, float x, float y) {
    m_Score = WrapAdd(m_Score, points);
    if (m_ParticleMax < 0) return 0;
    int last = std::min(m_ParticleMax, LastRecord(m_Particles.Length()));
    for (int i = last; i >= 0; --i) {
        float* p = &m_Particles[i * kRecordFloats];
        if (p[kKind] != 0) continue;
        p[kKind] = kParticleKindPoints;
        p[kX] = x;
        p[kY] = y;
        p[kVelX] = 0;
        p[kVelY] = -0.25f;
        p[kAngle] = float(p_Rand(0, 360));
        p[kSpinEl] = ko_random_Rnd() * 14 - 7;
        p[kLife] = 1.0f;
        p[kColour] = 3;
        p[kNumber] = float(points);
        return 0;
    }
    return 0;  // every record busy: the points still count, no number shows
}

int c_MyApp::p_DoParticles() {
    p_ResetDraw();
    int last = std::min(m_ParticleMax, LastRecord(m_Particles.Length()));
    for (int i = 0; i <= last; ++i) {
        float* p = &m_Particles[i * kRecordFloats];
        if (p[kKind] <= 0) continue;
        p[kX] += p[kVelX];
        p[kY] += p[kVelY];
        p[kAngle] += p[kSpinEl];
        bool points = p[kKind] == kParticleKindPoints;
        p_SetRot(points ? 0.0f : p[kAngle]);
        Rgb rgb = PaletteColour(p[kColour]);
        p_SetCol(rgb.r * 255, rgb.g * 255, rgb.b * 255, p[kLife] > 1 ? 1.0f : p[kLife]);
        p_SetSize(1, kOmitted);
        if (points) p_Text(p[kX], p[kY], String(int(p[kNumber])), 1, 1);
        p[kLife] -= 0.01f;
        if (p[kLife] < 0) p[kKind] = 0;
    }
    p_ResetDraw();
    return 0;
}
