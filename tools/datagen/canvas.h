// canvas.h: the RGBA pixel canvas every picture of the data generator is painted on.
// Straight (non-premultiplied) colour, transparent by default; the game premultiplies on load.
// Depends on nothing but the standard library.
//
// Sections: colours | canvas | shapes | pixel grids | whole-canvas operations
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace datagen {

// ---------------------------------------------------------------- colours

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr Rgba() = default;
    constexpr Rgba(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba& o) const { return !(*this == o); }
};

constexpr Rgba kClear{0, 0, 0, 0};

// Colour from 0xRRGGBB, opaque.
constexpr Rgba Hex(uint32_t rgb) {
    return Rgba(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255);
}
// The same colour with another opacity.
constexpr Rgba WithAlpha(Rgba c, uint8_t a) {
    return Rgba(c.r, c.g, c.b, a);
}
// Linear mix: t = 0 gives a, t = 1 gives b (alpha mixed too).
Rgba Mix(Rgba a, Rgba b, float t);

// ---------------------------------------------------------------- canvas

class Canvas {
   public:
    Canvas() = default;
    Canvas(int w, int h, Rgba fill = kClear) : w_(w), h_(h), px_(size_t(w) * h, fill) {}

    int w() const { return w_; }
    int h() const { return h_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    Rgba Get(int x, int y) const { return Inside(x, y) ? px_[size_t(y) * w_ + x] : kClear; }
    void Set(int x, int y, Rgba c) {
        if (Inside(x, y)) px_[size_t(y) * w_ + x] = c;
    }
    // Source-over with straight alpha; `cover` scales the source opacity.
    void Blend(int x, int y, Rgba c, float cover = 1.0f);
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(px_.data()); }

    // ------------------------------------------------------------ shapes
    // All shapes are hard-edged pixel art: a pixel is painted when its centre is inside.
    void FillRect(int x, int y, int w, int h, Rgba c);
    void FrameRect(int x, int y, int w, int h, Rgba c);  // 1-px border
    void BlendRect(int x, int y, int w, int h, Rgba c);  // laid over what is there
    void FillEllipse(float cx, float cy, float rx, float ry, Rgba c);
    void FillCircle(float cx, float cy, float r, Rgba c) { FillEllipse(cx, cy, r, r, c); }
    void Ring(float cx, float cy, float r_in, float r_out, Rgba c);
    // A stroke of width `width` between two points with round ends.
    void Capsule(float x0, float y0, float x1, float y1, float width, Rgba c);
    void Line(int x0, int y0, int x1, int y1, Rgba c);  // 1-px Bresenham line
    void Polygon(const std::vector<std::pair<float, float>>& pts, Rgba c);
    // A pie slice of a ring between two angles (degrees, 0 = up, clockwise).
    void RingSector(float cx, float cy, float r_in, float r_out, float a0, float a1, Rgba c);

    // ------------------------------------------------------------ pixel grids
    // Paints rows of characters at (x, y); `key` maps each character to a colour, and
    // characters missing from the key (by convention '.') stay untouched.
    void Grid(int x, int y, const std::vector<std::string>& rows,
              const std::vector<std::pair<char, Rgba>>& key);

    // ------------------------------------------------------------ whole-canvas operations
    void Blit(const Canvas& src, int dx, int dy, float opacity = 1.0f);  // alpha over
    void Copy(const Canvas& src, int dx, int dy);                        // replace pixels
    Canvas Crop(int x, int y, int w, int h) const;
    Canvas Scaled(int k) const;  // nearest-neighbour enlargement
    Canvas Mirrored() const;     // left-right
    // Paints `ink` on every transparent pixel that touches an opaque one (4-neighbours,
    // or 8 with `diagonal`): a one-pixel outline around everything drawn so far.
    void Outline(Rgba ink, bool diagonal = false);
    // Paints `shadow` under and right of every opaque pixel where it is transparent.
    void DropShadow(Rgba shadow, int dx, int dy);
    // Recolours every pixel equal to `from` (any alpha) to `to`.
    void Replace(Rgba from, Rgba to);
    bool Empty() const;  // no pixel with alpha
    int OpaqueCount() const;

   private:
    int w_ = 0, h_ = 0;
    std::vector<Rgba> px_;
};

}  // namespace datagen
