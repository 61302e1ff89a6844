// menu_art.cpp: the menu pictures: difficulty buttons, options cog and gauge
// ("common/Buttons"), the round icons ("common/icons"), the on-screen pad ("common/dpad") and
// the title-screen art behind the main menu ("menu"). Icons are drawn in neutral white and
// grey because the game tints them (blue resume, red quit, yellow ring).
// Depends on canvas.h, font.h, palette.h, sheets.h.
//
// Sections: buttons | cog and gauge | icons | pad | title art
#include <cmath>

#include "tools/datagen/font.h"
#include "tools/datagen/palette.h"
#include "tools/datagen/sheets.h"

namespace datagen {
namespace {

constexpr float kPi = 3.14159265f;
constexpr Rgba kWhite = Hex(0xffffff);
constexpr Rgba kLightGrey = Hex(0xc8c8cc);

// A filled square with rounded corners.
void RoundRect(Canvas& c, float x, float y, float w, float h, float r, Rgba col) {
    c.FillRect(int(x + r), int(y), int(w - 2 * r), int(h), col);
    c.FillRect(int(x), int(y + r), int(w), int(h - 2 * r), col);
    for (int i = 0; i < 4; ++i)
        c.FillCircle(x + r + (i % 2) * (w - 2 * r), y + r + (i / 2) * (h - 2 * r), r, col);
}

// A five-pointed star.
void StarShape(Canvas& c, float cx, float cy, float r, Rgba col) {
    std::vector<std::pair<float, float>> pts;
    for (int i = 0; i < 10; ++i) {
        float a = (i * 36.0f - 90.0f) * kPi / 180.0f, rr = i % 2 ? r * 0.45f : r;
        pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    c.Polygon(pts, col);
}

// ---------------------------------------------------------------- buttons

// Difficulty d (0 easy, 1 normal, 2 hard): a rounded toy block in green, blue or red with
// one, two or three stars and its name.
Canvas DifficultyButton(int d) {
    const Rgba light[3] = {pal::kLime, pal::kSky, pal::kCoral};
    const Rgba mid[3] = {pal::kLeaf, pal::kBlue, pal::kRed};
    const Rgba dark[3] = {pal::kLeafDark, pal::kNavy, pal::kWine};
    const char* name[3] = {"EASY", "NORMAL", "HARD"};
    Canvas c(64, 64);
    RoundRect(c, 3, 5, 58, 57, 9, pal::kInk);
    RoundRect(c, 4, 4, 56, 56, 8, pal::kInk);
    RoundRect(c, 5, 5, 54, 54, 7, dark[d]);
    RoundRect(c, 5, 5, 54, 50, 7, mid[d]);
    RoundRect(c, 8, 7, 48, 6, 3, light[d]);
    // Star panel.
    RoundRect(c, 10, 15, 44, 22, 5, pal::kInk);
    RoundRect(c, 11, 16, 42, 20, 4, pal::kNight);
    for (int i = 0; i <= d; ++i) {
        float x = 32.0f + (i - d * 0.5f) * 13.0f;
        StarShape(c, x, 26.5f, 7.0f, pal::kInk);
        StarShape(c, x, 26.0f, 5.5f, pal::kButter);
        c.Set(int(x) - 1, 24, pal::kCream);
    }
    int tw = TextWidth(name[d]);
    DrawText(c, 32 - tw / 2, 42, name[d], pal::kCream, pal::kInk);
    return c;
}

// ---------------------------------------------------------------- cog and gauge

// A gear of `teeth` teeth between radii r_in and r_out around a hole of radius `hole`.
Canvas Gear(int teeth, float r_body, float r_tip, float hole, Rgba light, Rgba mid, Rgba dark) {
    Canvas c(64, 64);
    const float cx = 32, cy = 32;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy, r = std::hypot(dx, dy);
            float a = std::atan2(dy, dx);
            float tooth = std::cos(a * teeth) > -0.1f ? r_tip : r_body;
            if (r > tooth || r < hole) continue;
            float lit = (-dx - dy) / (r + 0.01f);
            c.Set(x, y, lit > 0.55f ? light : lit < -0.55f ? dark : mid);
        }
    c.Ring(cx, cy, r_body - 3.0f, r_body - 2.0f, dark);
    c.Outline(pal::kInk);
    return c;
}

Canvas Hub() {
    Canvas c(64, 64);
    c.FillCircle(32, 32, 7.0f, pal::kSlate);
    c.FillCircle(31.5f, 31.5f, 5.8f, pal::kMist);
    c.FillRect(27, 31, 10, 2, pal::kDusk);  // a screw slot shows the hub turning
    c.Outline(pal::kInk);
    return c;
}

Canvas GaugeFace() {
    Canvas c(64, 64);
    c.FillCircle(32, 32, 28, pal::kInk);
    c.FillCircle(32, 32, 26.5f, pal::kCream);
    c.RingSector(32, 32, 20, 25, 225, 300, pal::kLeaf);
    c.RingSector(32, 32, 20, 25, 300, 60, pal::kGold);
    c.RingSector(32, 32, 20, 25, 60, 135, pal::kRed);
    for (int i = 0; i <= 10; ++i) {
        float a = (225.0f + i * 27.0f - 90.0f) * kPi / 180.0f;
        c.Capsule(32 + 17 * std::cos(a), 32 + 17 * std::sin(a), 32 + 25 * std::cos(a), 32 + 25 * std::sin(a),
                  i % 5 ? 1.0f : 2.0f, pal::kInk);
    }
    c.Capsule(32, 32, 44, 20, 2.6f, pal::kRed);
    c.FillCircle(32, 32, 3.5f, pal::kInk);
    c.FillCircle(31.5f, 31.5f, 2.0f, pal::kSlate);
    return c;
}

// ---------------------------------------------------------------- icons

Canvas Icon32() {
    return Canvas(32, 32);
}

Canvas PauseIcon() {
    Canvas c = Icon32();
    RoundRect(c, 8, 7, 6, 18, 2, kWhite);
    RoundRect(c, 18, 7, 6, 18, 2, kWhite);
    c.FillRect(12, 9, 1, 15, kLightGrey), c.FillRect(22, 9, 1, 15, kLightGrey);
    c.Outline(pal::kInk);
    return c;
}

Canvas QuitIcon() {
    Canvas c = Icon32();
    c.Capsule(9, 9, 23, 23, 6.0f, kWhite);
    c.Capsule(23, 9, 9, 23, 6.0f, kWhite);
    c.Outline(pal::kInk);
    return c;
}

Canvas PlayIcon() {
    Canvas c = Icon32();
    c.Polygon({{9.0f, 5.0f}, {27.0f, 16.0f}, {9.0f, 27.0f}}, kWhite);
    c.Polygon({{9.0f, 17.0f}, {27.0f, 16.0f}, {9.0f, 27.0f}}, kLightGrey);
    c.Outline(pal::kInk);
    return c;
}

Canvas RingIcon() {
    Canvas c = Icon32();
    c.Ring(16, 16, 11.5f, 14.5f, kWhite);
    c.Outline(pal::kInk);
    return c;
}

// Two arrows chasing each other round a dot: set the level again.
Canvas RecalibrateIcon() {
    Canvas c = Icon32();
    const float cx = 16, cy = 16, r = 9.5f;
    for (float start : {30.0f, 210.0f}) {
        float end = start + 120.0f;
        c.RingSector(cx, cy, r - 1.6f, r + 1.6f, start, end, kWhite);
        // Arrowhead at the end, pointing on round the circle (clockwise).
        float a = end * kPi / 180.0f;
        float px = cx + r * std::sin(a), py = cy - r * std::cos(a);
        float tx = std::cos(a), ty = std::sin(a), nx = std::sin(a), ny = -std::cos(a);
        c.Polygon({{px + 5.0f * tx, py + 5.0f * ty},
                   {px + 4.2f * nx, py + 4.2f * ny},
                   {px - 4.2f * nx, py - 4.2f * ny}},
                  kWhite);
    }
    c.FillCircle(cx, cy, 2.5f, kWhite);
    c.Outline(pal::kInk);
    return c;
}

// ---------------------------------------------------------------- pad

// One key of the on-screen pad: dir 0 up, 1 left, 2 right, 3 down, or the round centre (-1).
Canvas PadKey(int dir) {
    Canvas c(32, 32);
    if (dir < 0) {
        c.FillCircle(16, 16, 10, pal::kDusk);
        c.FillCircle(15.5f, 15.5f, 8, pal::kSlate);
        c.FillCircle(14, 14, 3, pal::kMist);
        c.Outline(pal::kInk);
        return c;
    }
    RoundRect(c, 3, 3, 26, 26, 6, pal::kDusk);
    RoundRect(c, 3, 3, 26, 24, 6, pal::kSlate);
    RoundRect(c, 6, 5, 20, 4, 2, pal::kMist);
    // Arrow triangles: tip, then the two base corners.
    if (dir == 0) c.Polygon({{16, 8}, {24, 20}, {8, 20}}, pal::kCream);
    if (dir == 1) c.Polygon({{7, 15}, {20, 7}, {20, 23}}, pal::kCream);
    if (dir == 2) c.Polygon({{25, 15}, {12, 7}, {12, 23}}, pal::kCream);
    if (dir == 3) c.Polygon({{16, 22}, {24, 10}, {8, 10}}, pal::kCream);
    c.Outline(pal::kInk);
    return c;
}

// ---------------------------------------------------------------- title art

// Night sky fading to dusk, a slot machine of five reels with marquee lights and a gold pay
// line, and Hopkin cheering on the middle reel. Drawn 3.5 times enlarged behind the menu,
// which shows about its middle 180 x 136 pixels; the logo covers the top of that.
void SkyGradient(Canvas& c) {
    const Rgba bands[] = {pal::kInk, pal::kNight, pal::kDusk};
    const int edges[] = {0, 60, 150, 256};  // band k spans edges[k]..edges[k+1]
    const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            int k = y < edges[1] ? 0 : y < edges[2] ? 1 : 2;
            // Within 24 pixels above the next band, dither into it.
            Rgba col = bands[k];
            if (k < 2) {
                int into = y - (edges[k + 1] - 24);
                if (into > 0 && bayer[y % 4][x % 4] < into * 16 / 24) col = bands[k + 1];
            }
            c.Set(x, y, col);
        }
}

void NightStars(Canvas& c) {
    const Rgba star[] = {pal::kCream, pal::kButter, pal::kIce, pal::kLilac};
    for (int i = 0; i < 160; ++i) {
        uint32_t h = uint32_t(i + 1) * 2654435761u;
        h ^= h >> 15;
        int x = int(h % 256), y = int((h >> 9) % 150);
        c.Set(x, y, star[i % 4]);
        if (i % 9 == 0) {
            Rgba glow = Mix(star[i % 4], pal::kDusk, 0.5f);
            c.Set(x - 1, y, glow), c.Set(x + 1, y, glow), c.Set(x, y - 1, glow), c.Set(x, y + 1, glow);
        }
    }
}

Canvas TitleArt() {
    Canvas c(256, 256);
    SkyGradient(c);
    NightStars(c);
    Sheet tiles = TileSheet();
    const int rows = 5, cell = 16, reel_w = 26, gap = 5, reels = 5;
    const int width = reels * reel_w + (reels - 1) * gap, left = (256 - width) / 2, top = 96;
    const int cab_x = left - 10, cab_y = top - 14, cab_w = width + 20, cab_h = rows * cell + 28;
    // Floor the machine stands on.
    c.FillRect(0, cab_y + cab_h - 2, 256, 256, pal::kNight);
    for (int x = 0; x < 256; x += 2) c.Set(x, cab_y + cab_h - 2, pal::kDusk);
    c.FillEllipse(128, cab_y + cab_h, cab_w * 0.6f, 5, pal::kInk);
    // Cabinet with a bevel.
    RoundRect(c, cab_x - 1, cab_y - 1, cab_w + 2, cab_h + 2, 8, pal::kInk);
    RoundRect(c, cab_x, cab_y, cab_w, cab_h, 7, pal::kWine);
    RoundRect(c, cab_x, cab_y, cab_w, cab_h - 3, 7, pal::kRed);
    RoundRect(c, cab_x + 3, cab_y + 2, cab_w - 6, 3, 1, pal::kCoral);
    // Marquee lights round the edge, alternating gold and cream.
    for (int i = 0; i < cab_w - 12; i += 6) {
        Rgba bulb = (i / 6) % 2 ? pal::kButter : pal::kCream;
        c.Set(cab_x + 6 + i, cab_y + 7, bulb), c.Set(cab_x + 6 + i, cab_y + cab_h - 8, bulb);
    }
    for (int j = 0; j < cab_h - 22; j += 6) {
        Rgba bulb = (j / 6) % 2 ? pal::kButter : pal::kCream;
        c.Set(cab_x + 4, cab_y + 11 + j, bulb), c.Set(cab_x + cab_w - 5, cab_y + 11 + j, bulb);
    }
    // Reel windows: tile codes per reel, top to bottom (0 empty).
    const int column[5][5] = {
        {3, 0, 4, 1, 0}, {0, 4, 0, 3, 7}, {1, 0, 0, 1, 0}, {4, 3, 0, 2, 9}, {0, 7, 1, 0, 4}};
    for (int r = 0; r < reels; ++r) {
        int x = left + r * (reel_w + gap);
        c.FillRect(x - 1, top - 1, reel_w + 2, rows * cell + 2, pal::kInk);
        c.FillRect(x, top, reel_w, rows * cell, pal::kNight);
        for (int k = 0; k < rows; ++k) {
            int tile = column[r][k];
            if (tile) c.Blit(tiles.Frame(tile - 1).Crop(2, 2, 16, 16), x + (reel_w - 16) / 2, top + k * cell);
        }
        // The curve of the drum: darker toward the top and bottom of the window, a shine line.
        for (int y = 0; y < rows * cell; ++y) {
            float t = std::fabs((y + 0.5f) / (rows * cell) - 0.5f) * 2.0f;
            if (t > 0.5f)
                c.BlendRect(x, top + y, reel_w, 1, WithAlpha(pal::kInk, uint8_t(t > 0.8f ? 170 : 90)));
        }
        c.BlendRect(x + 2, top + 2, 1, rows * cell - 4, WithAlpha(pal::kCream, 50));
    }
    // Pay line through the middle row, with arrows at both ends, and Hopkin in it.
    const int pay = top + 2 * cell;
    for (int edge : {pay - 1, pay + cell}) c.FillRect(left - 6, edge, width + 12, 1, pal::kGold);
    c.Polygon({{float(left - 9), float(pay + 2)},
               {float(left - 4), float(pay + 8)},
               {float(left - 9), float(pay + 14)}},
              pal::kButter);
    c.Polygon({{float(left + width + 9), float(pay + 2)},
               {float(left + width + 4), float(pay + 8)},
               {float(left + width + 9), float(pay + 14)}},
              pal::kButter);
    c.Blit(HeroSheet().Frame(66), 128 - 8, pay);
    return c;
}

}  // namespace

Sheet ButtonSheet() {
    Sheet s = MakeSheet("common/Buttons", 95, 64, 64, 16, 4);
    for (int d = 0; d < 3; ++d) s.Put(d, DifficultyButton(d));
    s.Put(8, Gear(10, 24, 30, 15, pal::kMist, pal::kSlate, pal::kDusk));
    s.Put(9, Gear(8, 13, 17, 7, pal::kButter, pal::kGold, pal::kAmber));
    s.Put(10, Hub());
    s.Put(12, GaugeFace());
    return s;
}

Sheet IconSheet() {
    Sheet s = MakeSheet("common/icons", 97, 32, 32, 16, 4);
    s.Put(0, PauseIcon());
    s.Put(1, QuitIcon());
    s.Put(3, PlayIcon());
    s.Put(6, RingIcon());
    s.Put(7, RecalibrateIcon());
    return s;
}

Sheet DpadSheet() {
    Sheet s = MakeSheet("common/dpad", 94, 32, 32, 16, 4);
    s.Put(1, PadKey(0));
    s.Put(4, PadKey(1));
    s.Put(5, PadKey(-1));
    s.Put(6, PadKey(2));
    s.Put(9, PadKey(3));
    return s;
}

Sheet MenuSheet() {
    Sheet s = MakeSheet("menu", 99, 256, 256, 4, 4);
    s.Put(0, TitleArt());
    return s;
}

}  // namespace datagen
