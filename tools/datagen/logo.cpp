// logo.cpp: the title "Tumbletop" ("logo", 256 x 128): round, bubbly letters drawn as thick
// strokes along centre lines, each letter in its own toy colour and tipped at its own angle, as
// if the word had just tumbled into place. Depends on canvas.h, palette.h, sheets.h.
//
// Sections: strokes | letters | painting | sheet
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/datagen/palette.h"
#include "tools/datagen/sheets.h"

namespace datagen {
namespace {

constexpr float kPi = 3.14159265f;

// ---------------------------------------------------------------- strokes

// A centre line: a segment, or an arc from angle a0 to a1 (degrees, 0 = right, 90 = down).
struct Stroke {
    bool arc;
    float x0, y0, x1, y1;  // segment ends, or arc centre (x0, y0) and radius x1
    float a0, a1;
    float thin;  // drawn this much thinner than the others (the bar of the e)
};

Stroke Seg(float x0, float y0, float x1, float y1, float thin = 0.0f) {
    return {false, x0, y0, x1, y1, 0, 0, thin};
}
Stroke Arc(float cx, float cy, float r, float a0, float a1) {
    return {true, cx, cy, r, 0, a0, a1, 0.0f};
}

float Distance(const Stroke& s, float px, float py) {
    if (!s.arc) {
        float vx = s.x1 - s.x0, vy = s.y1 - s.y0, len2 = vx * vx + vy * vy;
        float t = len2 > 0 ? std::clamp(((px - s.x0) * vx + (py - s.y0) * vy) / len2, 0.0f, 1.0f) : 0.0f;
        return std::hypot(px - s.x0 - t * vx, py - s.y0 - t * vy) + s.thin;
    }
    float dx = px - s.x0, dy = py - s.y0;
    float a = std::atan2(dy, dx) * 180.0f / kPi;
    if (a < 0) a += 360.0f;
    if (a >= s.a0 && a <= s.a1) return std::fabs(std::hypot(dx, dy) - s.x1);
    auto end = [&](float deg) {
        float r = deg * kPi / 180.0f;
        return std::hypot(px - s.x0 - s.x1 * std::cos(r), py - s.y0 - s.x1 * std::sin(r));
    };
    return std::min(end(s.a0), end(s.a1));
}

// ---------------------------------------------------------------- letters

// Design units: baseline y = 0, x-height 24, ascenders 38, descenders 12, stroke width 7.
struct Letter {
    std::vector<Stroke> strokes;
    float width;
    Rgba light, mid, dark;
};

std::vector<Letter> Word() {
    const Rgba gold[3] = {pal::kButter, pal::kGold, pal::kAmber};
    const Rgba coral[3] = {pal::kPink, pal::kCoral, pal::kRed};
    const Rgba sky[3] = {pal::kIce, pal::kSky, pal::kBlue};
    const Rgba lime[3] = {pal::kLime, pal::kLeaf, pal::kLeafDark};
    const Rgba lilac[3] = {pal::kLilac, pal::kViolet, pal::kPlum};
    auto L = [](std::vector<Stroke> s, float w, const Rgba* c) {
        return Letter{std::move(s), w, c[0], c[1], c[2]};
    };
    const Stroke bowl = Arc(12, -12, 9, 0, 360);
    return {
        L({Seg(3, -35, 27, -35), Seg(15, -35, 15, -3)}, 30, gold),                           // T
        L({Seg(3, -21, 3, -12), Arc(12, -12, 9, 0, 180), Seg(21, -21, 21, -3)}, 24, coral),  // u
        L({Seg(3, -21, 3, -3), Arc(9, -15, 6, 180, 360), Seg(15, -15, 15, -3), Arc(21, -15, 6, 180, 360),
           Seg(27, -15, 27, -3)},
          30, sky),                                                           // m
        L({Seg(3, -35, 3, -3), bowl}, 24, lime),                              // b
        L({Seg(3, -35, 3, -3)}, 6, lilac),                                    // l
        L({Seg(4, -12, 20, -12, 1.2f), Arc(12, -12, 9, 40, 360)}, 24, gold),  // e
        L({Seg(8, -31, 8, -9), Arc(14, -9, 6, 90, 180), Seg(14, -3, 18, -3), Seg(2, -21, 16, -21)}, 21,
          coral),                                // t
        L({bowl}, 24, sky),                      // o
        L({Seg(3, -21, 3, 9), bowl}, 24, lime),  // p
    };
}

// ---------------------------------------------------------------- painting

struct Placed {
    const Letter* letter;
    float x, y, angle;  // where its origin (baseline left) goes and its tilt in degrees
};

// Distance from (px, py) to the placed letter's centre lines, in design units.
float DistanceTo(const Placed& p, float px, float py, float scale) {
    float cx = p.letter->width * 0.5f, cy = -12.0f;
    float lx = (px - p.x) / scale - cx, ly = (py - p.y) / scale - cy;
    float r = -p.angle * kPi / 180.0f;
    float rx = lx * std::cos(r) - ly * std::sin(r) + cx, ry = lx * std::sin(r) + ly * std::cos(r) + cy;
    float d = 1e9f;
    for (auto& s : p.letter->strokes) d = std::min(d, Distance(s, rx, ry));
    return d * scale;
}

// Design-space height of a pixel inside a letter, for its colour band.
float LocalY(const Placed& p, float px, float py, float scale) {
    float cx = p.letter->width * 0.5f, cy = -12.0f;
    float lx = (px - p.x) / scale - cx, ly = (py - p.y) / scale - cy;
    float r = -p.angle * kPi / 180.0f;
    return lx * std::sin(r) + ly * std::cos(r) + cy;
}

Canvas PaintWord(int w, int h, float baseline) {
    static const std::vector<Letter> word = Word();
    const float tilt[] = {-7, 5, -3, 6, -6, 4, -5, 7, -3};
    const float bounce[] = {0, -3, 2, -2, 3, -2, 2, -3, 1};
    const float gap = 4.0f;
    float total = -gap;
    for (auto& l : word) total += l.width + gap;
    const float scale = (w - 20) / total;
    std::vector<Placed> placed;
    float x = (w - total * scale) * 0.5f;
    for (size_t i = 0; i < word.size(); ++i) {
        placed.push_back({&word[i], x, baseline + bounce[i] * scale, tilt[i]});
        x += (word[i].width + gap) * scale;
    }
    const float half = 3.6f * scale, edge = 2.5f, shadow_dy = 4.0f;
    Canvas c(w, h);
    // Back to front per pixel: shadow, then ink outline, then the letter with its colour bands.
    for (int y = 0; y < h; ++y)
        for (int x2 = 0; x2 < w; ++x2) {
            float px = x2 + 0.5f, py = y + 0.5f;
            const Placed* best = nullptr;
            float d = 1e9f, ds = 1e9f;
            for (auto& p : placed) {
                float dd = DistanceTo(p, px, py, scale);
                if (dd < d) d = dd, best = &p;
                ds = std::min(ds, DistanceTo(p, px, py - shadow_dy, scale));
            }
            if (d < half) {
                // Lit from the upper left: a light rim where a step up-left leaves the letter,
                // a dark rim where a step down-right does, a glint on the brightest edge.
                const Letter& l = *best->letter;
                auto outside = [&](float dx, float dy) {
                    return DistanceTo(*best, px + dx, py + dy, scale) >= half;
                };
                Rgba col = l.mid;
                if (outside(1.5f, 2.0f)) col = l.dark;
                if (outside(-1.5f, -2.0f)) col = l.light;
                if (outside(-1.0f, -1.3f) && !outside(-1.0f, 0.0f) && LocalY(*best, px, py, scale) < -14.0f)
                    col = pal::kCream;
                c.Set(x2, y, col);
            } else if (d < half + edge) {
                c.Set(x2, y, pal::kInk);
            } else if (ds < half + edge) {
                c.Set(x2, y, WithAlpha(pal::kNight, 200));
            }
        }
    return c;
}

}  // namespace

// ---------------------------------------------------------------- sheet

Sheet LogoSheet() {
    Sheet s = MakeSheet("logo", 98, 256, 128, 1, 1);
    s.Put(0, PaintWord(256, 128, 84.0f));
    return s;
}

}  // namespace datagen
