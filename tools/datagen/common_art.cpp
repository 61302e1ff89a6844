// common_art.cpp: the television test-card circle ("common/Testcard_Circle"), the studio mark
// of Sproutwork, the little studio that makes Tumbletop ("common/StudioLogo"), and the desktop
// icon. Depends on canvas.h, font.h, palette.h, sheets.h.
//
// Sections: test card | studio mark | desktop icon
#include <cmath>

#include "tools/datagen/font.h"
#include "tools/datagen/palette.h"
#include "tools/datagen/sheets.h"

namespace datagen {
namespace {

constexpr float kPi = 3.14159265f;

// ---------------------------------------------------------------- test card

// A round test card: colour bars over the top, grey steps below, a fine grid with a centre
// cross, and a dark window in the middle where the credits scroll.
Canvas TestCard() {
    Canvas c(256, 256);
    const float cx = 128, cy = 128;
    c.FillCircle(cx, cy, 127.5f, pal::kInk);
    c.FillCircle(cx, cy, 125.5f, pal::kCream);
    c.FillCircle(cx, cy, 122.5f, pal::kInk);
    const Rgba bars[8] = {pal::kCream,  pal::kButter, pal::kMint, pal::kLeaf,
                          pal::kViolet, pal::kRed,    pal::kBlue, pal::kInk};
    for (int i = 0; i < 8; ++i)
        c.RingSector(cx, cy, 98, 121.5f, 270 + i * 22.5f, 270 + (i + 1) * 22.5f - 0.01f, bars[i]);
    // RingSector angles wrap past 360 for the right half of the bars.
    for (int i = 4; i < 8; ++i)
        c.RingSector(cx, cy, 98, 121.5f, (i - 4) * 22.5f, (i - 3) * 22.5f - 0.01f, bars[i]);
    const Rgba steps[6] = {pal::kInk, pal::kNight, pal::kDusk, pal::kSlate, pal::kMist, pal::kCream};
    for (int i = 0; i < 6; ++i)
        c.RingSector(cx, cy, 98, 121.5f, 90 + i * 30.0f, 90 + (i + 1) * 30.0f - 0.01f, steps[i]);
    c.FillCircle(cx, cy, 97.5f, pal::kInk);
    c.FillCircle(cx, cy, 96.0f, pal::kSlate);
    for (int g = -96; g <= 96; g += 16)
        for (int t = -96; t <= 96; ++t) {
            if (std::hypot(float(g), float(t)) < 95.0f) {
                c.Set(int(cx) + g, int(cy) + t, pal::kMist);
                c.Set(int(cx) + t, int(cy) + g, pal::kMist);
            }
        }
    c.FillRect(int(cx) - 1, int(cy) - 96, 2, 192, pal::kCream);
    c.FillRect(int(cx) - 96, int(cy) - 1, 192, 2, pal::kCream);
    // Window for the scrolling credits.
    c.FillRect(int(cx) - 80, int(cy) - 58, 160, 116, pal::kInk);
    c.FillRect(int(cx) - 78, int(cy) - 56, 156, 112, pal::kNight);
    for (int y = int(cy) - 56; y < int(cy) + 56; y += 2) c.FillRect(int(cx) - 78, y, 156, 1, Hex(0x28243f));
    // Small colour chips above and below the window.
    const Rgba chips[6] = {pal::kRed, pal::kGold, pal::kLeaf, pal::kTeal, pal::kBlue, pal::kViolet};
    for (int i = 0; i < 6; ++i) {
        c.FillRect(int(cx) - 48 + i * 16, int(cy) - 78, 16, 12, chips[i]);
        c.FillRect(int(cx) - 48 + i * 16, int(cy) + 66, 16, 12, steps[i]);
    }
    c.FrameRect(int(cx) - 49, int(cy) - 79, 98, 14, pal::kInk);
    c.FrameRect(int(cx) - 49, int(cy) + 65, 98, 14, pal::kInk);
    return c;
}

// ---------------------------------------------------------------- studio mark

// A leaf from p0 (stem end) to p1 (tip), `bulge` pixels wide at its middle: the half facing
// the light lighter, a dark vein down the middle.
void Leaf(Canvas& c, float x0, float y0, float x1, float y1, float bulge, Rgba light, Rgba mid, Rgba vein) {
    float vx = x1 - x0, vy = y1 - y0, len = std::hypot(vx, vy);
    float ux = vx / len, uy = vy / len;
    for (int y = 0; y < c.h(); ++y)
        for (int x = 0; x < c.w(); ++x) {
            float px = x + 0.5f - x0, py = y + 0.5f - y0;
            float t = (px * ux + py * uy) / len, d = px * -uy + py * ux;
            if (t < 0 || t > 1) continue;
            float half = bulge * std::pow(std::sin(kPi * t), 0.8f);
            if (std::fabs(d) > half) continue;
            Rgba col = d < 0 ? light : mid;
            if (std::fabs(d) < 0.7f && t < 0.85f) col = vein;
            c.Set(x, y, col);
        }
}

Canvas StudioMark() {
    Canvas c(256, 256);
    const float cx = 128, cy = 116;
    c.FillCircle(cx, cy + 2, 66, pal::kInk);
    c.FillCircle(cx, cy, 66, pal::kInk);
    c.FillCircle(cx, cy, 63, pal::kCream);
    c.Ring(cx, cy, 54, 58, pal::kLeaf);
    c.FillCircle(cx, cy, 53, pal::kIce);
    // Soil mound and the sprout, Hopkin's own kind.
    Canvas plant(256, 256);
    plant.FillEllipse(cx, cy + 44, 40, 16, pal::kSoil);
    plant.FillEllipse(cx - 4, cy + 40, 30, 9, pal::kSand);
    plant.Capsule(cx, cy + 34, cx, cy - 6, 7, pal::kLeafDark);
    plant.Capsule(cx - 1, cy + 30, cx - 1, cy - 4, 2.5f, pal::kLeaf);
    Leaf(plant, cx - 2, cy - 2, cx - 42, cy - 34, 14, pal::kLime, pal::kLeaf, pal::kLeafDark);
    Leaf(plant, cx + 2, cy - 6, cx + 40, cy - 44, 13, pal::kLime, pal::kLeaf, pal::kLeafDark);
    plant.Outline(pal::kInk);
    // Keep the plant inside the badge's face.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            if (std::hypot(x + 0.5f - cx, y + 0.5f - cy) > 53.5f) plant.Set(x, y, kClear);
    c.Blit(plant, 0, 0);
    // Ribbon with the studio's name.
    const std::string name = "SPROUTWORK";
    Canvas label(TextWidth(name) + 2, 9);
    DrawText(label, 0, 0, name, pal::kCream, pal::kWine);
    Canvas big = label.Scaled(2);
    const int rw = big.w() + 24, rx = 128 - rw / 2, ry = 160;
    c.Polygon({{float(rx - 14), float(ry + 4)},
               {float(rx + 4), float(ry + 4)},
               {float(rx + 4), float(ry + 26)},
               {float(rx - 14), float(ry + 26)},
               {float(rx - 6), float(ry + 15)}},
              pal::kWine);
    c.Polygon({{float(rx + rw + 14), float(ry + 4)},
               {float(rx + rw - 4), float(ry + 4)},
               {float(rx + rw - 4), float(ry + 26)},
               {float(rx + rw + 14), float(ry + 26)},
               {float(rx + rw + 6), float(ry + 15)}},
              pal::kWine);
    c.FillRect(rx, ry, rw, 26, pal::kRed);
    c.FillRect(rx, ry, rw, 2, pal::kCoral);
    c.FillRect(rx, ry + 24, rw, 2, pal::kWine);
    c.Blit(big, rx + 12, ry + 5);
    c.Outline(pal::kInk);
    return c;
}

}  // namespace

Sheet TestcardSheet() {
    Sheet s = MakeSheet("common/Testcard_Circle", 91, 256, 256, 1, 1);
    s.Put(0, TestCard());
    return s;
}

Sheet StudioLogoSheet() {
    Sheet s = MakeSheet("common/StudioLogo", 93, 256, 256, 1, 1);
    s.Put(0, StudioMark());
    return s;
}

// ---------------------------------------------------------------- desktop icon

Canvas DesktopIcon() {
    Canvas c(128, 128);
    c.FillRect(6, 4, 116, 120, pal::kInk);
    c.FillRect(4, 6, 120, 116, pal::kInk);
    c.FillRect(8, 8, 112, 112, pal::kNight);
    c.FillRect(8, 8, 112, 40, Mix(pal::kInk, pal::kNight, 0.5f));
    const int stars[][2] = {{20, 20}, {44, 14}, {98, 22}, {108, 48}, {24, 56}, {70, 12}, {88, 40}};
    for (auto& s : stars) c.Set(s[0], s[1], pal::kButter), c.Set(s[0] + 1, s[1], pal::kCream);
    Canvas ground = TileSheet().Frame(0).Crop(2, 2, 16, 16).Scaled(2);
    for (int x = 8; x < 120; x += 32) c.Copy(ground.Crop(0, 0, std::min(32, 120 - x), 24), x, 96);
    c.Blit(HeroSheet().Frame(0).Scaled(5), 24, 16);
    return c;
}

}  // namespace datagen
