// Reading back what a screen queued in the game's draw-command list: the records, and text lines
// put back together from their glyphs. Shared by the play and shell tests, which check what a
// screen shows without drawing it. Depends on: game/myapp.h (m_DrawList, m_DrawCount,
// m_FontImg). Header only.
#pragma once

#include <string>
#include <vector>

#include "game/myapp.h"

namespace draw_reader {

constexpr int kRecordFloats = 15;
constexpr int kRectCode = -3717;

// One draw-command record.
struct Cmd {
    float code, x, y, rot, w, h, frame, alpha, r, g, b;
    bool Colour(float cr, float cg, float cb) const { return r == cr && g == cg && b == cb; }
};

inline std::vector<Cmd> Commands(const c_MyApp* app) {
    std::vector<Cmd> out;
    for (int i = 0; i + kRecordFloats <= app->m_DrawCount; i += kRecordFloats) {
        const float* r = app->m_DrawList.Data() + i;
        out.push_back({r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[10], r[11], r[12]});
    }
    return out;
}

// Text lines drawn in the colour with the current font, each the glyphs of one line (spaces
// are not drawn), in drawing order.
inline std::vector<std::string> TextLines(const c_MyApp* app, float r, float g, float b) {
    std::vector<std::string> lines;
    float lastY = 0;
    for (const Cmd& c : Commands(app)) {
        if (c.code != app->m_FontImg || !c.Colour(r, g, b)) continue;
        if (lines.empty() || c.y != lastY) lines.emplace_back();
        lines.back() += static_cast<char>(c.frame + 32);
        lastY = c.y;
    }
    return lines;
}

inline std::vector<Cmd> Rects(const c_MyApp* app, float r, float g, float b) {
    std::vector<Cmd> out;
    for (const Cmd& c : Commands(app)) {
        if (c.code == kRectCode && c.Colour(r, g, b)) out.push_back(c);
    }
    return out;
}

// Image commands of the slot (and frame, when not negative).
inline std::vector<Cmd> Images(const c_MyApp* app, int image, int frame = -1) {
    std::vector<Cmd> out;
    for (const Cmd& c : Commands(app)) {
        if (c.code == image && (frame < 0 || c.frame == frame)) out.push_back(c);
    }
    return out;
}

}  // namespace draw_reader
