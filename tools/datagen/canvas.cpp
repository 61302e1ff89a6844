// canvas.cpp: pixel operations and hard-edged shapes of the generator's canvas.
// Depends on canvas.h.
//
// Sections: colours | blending | shapes | pixel grids | whole-canvas operations
#include "tools/datagen/canvas.h"

#include <algorithm>
#include <cmath>

namespace datagen {

// ---------------------------------------------------------------- colours

Rgba Mix(Rgba a, Rgba b, float t) {
    // Each channel, alpha included, is interpolated and rounded; the difference is taken in int,
    // so it may be negative. Mixing 0 and 255 at t = 0.5 gives lround(127.5) = 128.
    auto m = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
    return Rgba(m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a));
}

// ---------------------------------------------------------------- blending

void Canvas::Blend(int x, int y, Rgba c, float cover) {
    // Pixels off the canvas are ignored, as in Set.
    if (!Inside(x, y)) return;
    float sa = c.a / 255.0f * cover;
    // A zero source opacity or cover leaves the pixel unchanged. It also keeps `oa` above zero for
    // the division below.
    if (sa <= 0.0f) return;
    Rgba& d = px_[size_t(y) * w_ + x];
    float da = d.a / 255.0f;
    // Straight-alpha source-over: colours are weighted by their alpha shares and divided by the
    // output alpha. Half-opaque red over opaque blue gives oa = 1 and roughly (128, 0, 128).
    float oa = sa + da * (1.0f - sa);
    auto ch = [&](uint8_t s, uint8_t dd) {
        return uint8_t(std::lround((s * sa + dd * da * (1.0f - sa)) / oa));
    };
    d = Rgba(ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), uint8_t(std::lround(oa * 255.0f)));
}

// ---------------------------------------------------------------- shapes

void Canvas::FillRect(int x, int y, int w, int h, Rgba c) {
    // Set clips, so rectangles partly off the canvas are fine; a zero or negative size draws
    // nothing.
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Set(i, j, c);
}

void Canvas::BlendRect(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Blend(i, j, c);
}

void Canvas::FrameRect(int x, int y, int w, int h, Rgba c) {
    // Corners are set twice. A width or height of 1 makes opposite edges coincide.
    for (int i = x; i < x + w; ++i) Set(i, y, c), Set(i, y + h - 1, c);
    for (int j = y; j < y + h; ++j) Set(x, j, c), Set(x + w - 1, j, c);
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, Rgba c) {
    for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
        for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
            // Each pixel centre in the bounding box is tested against the ellipse equation, with
            // the offsets normalised by the radii.
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) Set(x, y, c);
        }
}

void Canvas::Ring(float cx, float cy, float r_in, float r_out, Rgba c) {
    RingSector(cx, cy, r_in, r_out, 0.0f, 360.0f, c);
}

void Canvas::RingSector(float cx, float cy, float r_in, float r_out, float a0, float a1, Rgba c) {
    for (int y = int(std::floor(cy - r_out)); y <= int(std::ceil(cy + r_out)); ++y)
        for (int x = int(std::floor(cx - r_out)); x <= int(std::ceil(cx + r_out)); ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d < r_in || d > r_out) continue;
            // atan2(dx, -dy) measures from straight up, clockwise, in degrees; a pixel directly
            // right of the centre gives 90.
            float a = std::atan2(dx, -dy) * 57.29578f;
            if (a < 0) a += 360.0f;
            // When a0 > a1 the sector wraps through 0; 350..10 covers 350..360 and 0..10.
            bool in = a0 <= a1 ? (a >= a0 && a <= a1) : (a >= a0 || a <= a1);
            if (in) Set(x, y, c);
        }
}

void Canvas::Capsule(float x0, float y0, float x1, float y1, float width, Rgba c) {
    float r = width * 0.5f;
    int xa = int(std::floor(std::min(x0, x1) - r)), xb = int(std::ceil(std::max(x0, x1) + r));
    int ya = int(std::floor(std::min(y0, y1) - r)), yb = int(std::ceil(std::max(y0, y1) + r));
    float vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
    for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x) {
            float px = x + 0.5f - x0, py = y + 0.5f - y0;
            // Projects the pixel centre onto the segment and clamps the projection to its ends,
            // which rounds them. A zero-length segment (len2 = 0) gives a disc of radius `r`
            // around the start point.
            float t = len2 > 0 ? std::clamp((px * vx + py * vy) / len2, 0.0f, 1.0f) : 0.0f;
            float dx = px - t * vx, dy = py - t * vy;
            if (dx * dx + dy * dy <= r * r) Set(x, y, c);
        }
}

void Canvas::Line(int x0, int y0, int x1, int y1, Rgba c) {
    // Bresenham's error walk, valid in every octant; both end points are painted.
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

// Scanline fill: on each row the edge crossings at the pixel-centre height are sorted, and pixels
// between pairs are painted, which follows the even-odd rule.
void Canvas::Polygon(const std::vector<std::pair<float, float>>& pts, Rgba c) {
    if (pts.size() < 3) return;
    float ymin = pts[0].second, ymax = ymin;
    for (auto& p : pts) ymin = std::min(ymin, p.second), ymax = std::max(ymax, p.second);
    for (int y = int(std::floor(ymin)); y <= int(std::ceil(ymax)); ++y) {
        float sy = y + 0.5f;
        std::vector<float> xs;
        for (size_t i = 0; i < pts.size(); ++i) {
            auto a = pts[i], b = pts[(i + 1) % pts.size()];
            // The half-open test counts a vertex lying on the scanline once and skips horizontal
            // edges, so the division never has zero height.
            if ((a.second <= sy) != (b.second <= sy))
                xs.push_back(a.first + (sy - a.second) / (b.second - a.second) * (b.first - a.first));
        }
        std::sort(xs.begin(), xs.end());
        // Starts at the first pixel whose centre is at or past the left crossing and stops after
        // the last centre at or before the right crossing.
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            for (int x = int(std::ceil(xs[k] - 0.5f)); x + 0.5f <= xs[k + 1]; ++x) Set(x, y, c);
    }
}

// ---------------------------------------------------------------- pixel grids

void Canvas::Grid(int x, int y, const std::vector<std::string>& rows,
                  const std::vector<std::pair<char, Rgba>>& key) {
    // If the key maps a character twice, the later colour wins.
    for (size_t j = 0; j < rows.size(); ++j)
        for (size_t i = 0; i < rows[j].size(); ++i)
            for (auto& k : key)
                if (k.first == rows[j][i]) Set(x + int(i), y + int(j), k.second);
}

// ---------------------------------------------------------------- whole-canvas operations

void Canvas::Blit(const Canvas& src, int dx, int dy, float opacity) {
    // Blend lets transparent source pixels keep what is there, unlike Copy, which overwrites them.
    for (int y = 0; y < src.h(); ++y)
        for (int x = 0; x < src.w(); ++x) Blend(dx + x, dy + y, src.Get(x, y), opacity);
}

void Canvas::Copy(const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.h(); ++y)
        for (int x = 0; x < src.w(); ++x) Set(dx + x, dy + y, src.Get(x, y));
}

// Parts of the rectangle outside the canvas come out transparent, because Get returns kClear
// there.
Canvas Canvas::Crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.Set(i, j, Get(x + i, y + j));
    return out;
}

// Each source pixel becomes a k by k block; with k = 2, output (5, 3) reads source (2, 1).
Canvas Canvas::Scaled(int k) const {
    Canvas out(w_ * k, h_ * k);
    for (int y = 0; y < out.h(); ++y)
        for (int x = 0; x < out.w(); ++x) out.Set(x, y, Get(x / k, y / k));
    return out;
}

Canvas Canvas::Mirrored() const {
    Canvas out(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) out.Set(w_ - 1 - x, y, Get(x, y));
    return out;
}

void Canvas::Outline(Rgba ink, bool diagonal) {
    // Reads from a snapshot so that freshly painted ink does not count as opaque, which would
    // thicken the outline as the scan moves on.
    Canvas before = *this;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            if (before.Get(x, y).a > 0) continue;
            bool touch = before.Get(x - 1, y).a || before.Get(x + 1, y).a || before.Get(x, y - 1).a ||
                         before.Get(x, y + 1).a;
            if (diagonal)
                touch = touch || before.Get(x - 1, y - 1).a || before.Get(x + 1, y - 1).a ||
                        before.Get(x - 1, y + 1).a || before.Get(x + 1, y + 1).a;
            if (touch) Set(x, y, ink);
        }
}

void Canvas::DropShadow(Rgba shadow, int dx, int dy) {
    // Uses a snapshot for the same reason as Outline: painted shadow pixels must not cast shadows
    // of their own.
    Canvas before = *this;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (before.Get(x, y).a == 0 && before.Get(x - dx, y - dy).a > 0) Set(x, y, shadow);
}

void Canvas::Replace(Rgba from, Rgba to) {
    for (auto& p : px_)
        if (p.r == from.r && p.g == from.g && p.b == from.b) p = Rgba(to.r, to.g, to.b, std::min(p.a, to.a));
}

bool Canvas::Empty() const {
    return OpaqueCount() == 0;
}

int Canvas::OpaqueCount() const {
    int n = 0;
    // Any alpha above zero counts, so half-transparent pixels are included.
    for (auto& p : px_) n += p.a > 0;
    return n;
}

}  // namespace datagen
