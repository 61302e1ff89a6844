// tiles.cpp: the room's tiles ("gfx", 9 frames of 20 x 20) and the life heart ("heart").
// Depends on canvas.h, palette.h, sheets.h.
//
// Cells sit on a 16-pixel grid while tile frames are 20 pixels, so each tile's body fills the
// central 16 x 16 (pixels 2..17) and the 2-pixel rim holds only its outline: neighbouring
// tiles overlap there. Ladders run through the full height so stacked ladders join.
//
// Sections: helpers | tiles | heart | sheets
#include <cmath>

#include "tools/datagen/palette.h"
#include "tools/datagen/sheets.h"

namespace datagen {
namespace {

constexpr int kB = 2;  // where the 16 x 16 body starts inside the 20 x 20 frame

// ---------------------------------------------------------------- helpers

// A tiny fixed hash for scattering specks the same way on every run.
uint32_t Hash(int x, int y, int salt) {
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

Canvas Frame20() {
    return Canvas(20, 20);
}

// ---------------------------------------------------------------- tiles

// 0: ground, a block of earth with a grass top.
Canvas Ground() {
    Canvas c = Frame20();
    c.FillRect(kB, kB, 16, 16, pal::kSoil);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint32_t h = Hash(x, y, 1) % 23;
            if (h == 0) c.Set(kB + x, kB + y, pal::kSoilDark);
            if (h == 1 && y > 6) c.Set(kB + x, kB + y, pal::kSand);
        }
    c.FillRect(kB, kB + 13, 16, 3, pal::kSoilDark);
    c.FillRect(kB, kB + 12, 16, 1, Mix(pal::kSoil, pal::kSoilDark, 0.5f));
    // Grass: a lit top row and tufts hanging over the earth.
    const int drip[16] = {4, 5, 4, 3, 4, 6, 5, 4, 3, 4, 5, 4, 6, 4, 3, 4};
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < drip[x]; ++y) c.Set(kB + x, kB + y, pal::kLeaf);
        c.Set(kB + x, kB + drip[x], pal::kLeafDark);
        c.Set(kB + x, kB, pal::kLime);
        if (x % 3 == 1) c.Set(kB + x, kB + 1, pal::kLime);
    }
    c.FrameRect(kB - 1, kB - 1, 18, 18, pal::kInk);
    return c;
}

// 1: wall, solid red brick.
Canvas Wall() {
    Canvas c = Frame20();
    c.FillRect(kB, kB, 16, 16, pal::kWine);  // mortar
    for (int row = 0; row < 4; ++row) {
        int off = row % 2 ? -4 : 0;
        for (int bx = off; bx < 16; bx += 8) {
            int x0 = std::max(bx, 0), x1 = std::min(bx + 7, 16);  // brick spans [x0, x1)
            int y0 = row * 4;
            c.FillRect(kB + x0, kB + y0, x1 - x0, 3, pal::kRed);
            c.FillRect(kB + x0, kB + y0, x1 - x0, 1, pal::kCoral);
            if (x1 - x0 > 2)
                c.Set(kB + x0 + 1 + int(Hash(row, bx, 2) % uint32_t(x1 - x0 - 2)), kB + y0 + 2, pal::kWine);
        }
    }
    c.FrameRect(kB - 1, kB - 1, 18, 18, pal::kInk);
    return c;
}

// 2: ladder, two wooden rails and four rungs; rails reach both edges so ladders stack.
Canvas Ladder() {
    Canvas c = Frame20();
    for (int rung = 0; rung < 4; ++rung) {
        int y = kB + 2 + rung * 4;
        c.FillRect(kB + 3, y - 1, 10, 1, pal::kInk);
        c.FillRect(kB + 3, y, 10, 1, pal::kWheat);
        c.FillRect(kB + 3, y + 1, 10, 1, pal::kSoil);
        c.FillRect(kB + 3, y + 2, 10, 1, pal::kInk);
    }
    for (int side = 0; side < 2; ++side) {
        int x = kB + (side ? 12 : 2);
        c.FillRect(x - 1, kB, 1, 16, pal::kInk);
        c.FillRect(x, kB, 1, 16, pal::kWheat);
        c.FillRect(x + 1, kB, 1, 16, pal::kSand);
        c.FillRect(x + 2, kB, 1, 16, pal::kInk);
    }
    return c;
}

// 3: coin, gold with a raised rim and a shine (also the coin counter icon).
Canvas Coin() {
    Canvas c = Frame20();
    c.FillEllipse(10, 10, 5.5f, 6.0f, pal::kAmber);
    c.FillEllipse(9.6f, 9.6f, 4.6f, 5.1f, pal::kGold);
    c.FillEllipse(10.4f, 10.4f, 3.0f, 3.6f, pal::kAmber);
    c.FillEllipse(10.0f, 10.0f, 2.6f, 3.2f, pal::kGold);
    c.FillRect(10, 8, 1, 5, pal::kButter);
    c.Set(7, 7, pal::kButter), c.Set(7, 8, pal::kButter), c.Set(8, 6, pal::kButter);
    c.Outline(pal::kInk);
    return c;
}

// 4: spikes, three steel points on a base plate, lit from the left.
Canvas Spikes() {
    Canvas c = Frame20();
    for (int i = 0; i < 3; ++i) {
        float x0 = kB + 0.5f + i * 5.0f;
        c.Polygon({{x0, 15.0f}, {x0 + 2.5f, 5.0f}, {x0 + 5.0f, 15.0f}}, pal::kSlate);
        c.Polygon({{x0, 15.0f}, {x0 + 2.5f, 5.0f}, {x0 + 2.5f, 15.0f}}, pal::kMist);
        c.Set(int(x0 + 2.0f), 5, pal::kCream), c.Set(int(x0 + 2.0f), 6, pal::kCream);
    }
    c.FillRect(kB, 15, 16, 3, pal::kDusk);
    c.FillRect(kB, 15, 16, 1, pal::kSlate);
    c.Outline(pal::kInk);
    return c;
}

// 5: the 'used cell' mark: a veil that darkens whatever lies under it and a red cross with a
// dark edge, so it says "no way back" over any tile and over empty space.
Canvas Mark() {
    Canvas c = Frame20();
    c.FillRect(kB, kB, 16, 16, WithAlpha(pal::kInk, 130));
    Canvas cross(20, 20);
    cross.Capsule(5.5f, 5.5f, 14.5f, 14.5f, 3.4f, pal::kRed);
    cross.Capsule(14.5f, 5.5f, 5.5f, 14.5f, 3.4f, pal::kRed);
    cross.Outline(pal::kInk);
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            if (cross.Get(i, j) == pal::kRed && cross.Get(i, j - 1) == pal::kInk) cross.Set(i, j, pal::kPink);
    c.Blit(cross, 0, 0);
    c.FrameRect(kB, kB, 16, 16, WithAlpha(pal::kRed, 160));
    return c;
}

// 6: spin token, a violet disc with a cream pinwheel: it sets the reels turning.
Canvas SpinToken() {
    Canvas c = Frame20();
    c.FillCircle(10, 10, 6.5f, pal::kPlum);
    c.FillCircle(9.6f, 9.6f, 5.9f, pal::kViolet);
    const float kDeg = 3.14159265f / 180.0f;
    for (int i = 0; i < 4; ++i) {
        float a = (i * 90.0f + 20.0f) * kDeg, b = a + 75.0f * kDeg;
        c.Polygon({{10.0f, 10.0f},
                   {10.0f + 5.2f * std::cos(a), 10.0f + 5.2f * std::sin(a)},
                   {10.0f + 3.0f * std::cos(b), 10.0f + 3.0f * std::sin(b)}},
                  pal::kCream);
    }
    c.Set(9, 9, pal::kLilac), c.Set(10, 10, pal::kPlum);
    c.Set(6, 6, pal::kLilac), c.Set(5, 8, pal::kLilac);
    c.Outline(pal::kInk);
    return c;
}

// 7: the exit, an arched stone doorway glowing from inside, with an arrow out.
Canvas ExitDoor() {
    Canvas c = Frame20();
    c.FillRect(kB + 1, 8, 14, 10, pal::kSlate);
    c.FillCircle(10, 9, 7.0f, pal::kSlate);
    c.FillRect(kB + 1, 8, 1, 10, pal::kMist);
    c.FillRect(kB + 4, 9, 8, 9, pal::kGold);
    c.FillCircle(10, 9.5f, 4.0f, pal::kGold);
    c.FillRect(kB + 5, 10, 6, 8, pal::kButter);
    c.FillCircle(10, 10, 3.0f, pal::kButter);
    c.Grid(7, 11, {"..#..", "...#.", "#####", "...#.", "..#.."}, {{'#', pal::kSoil}});
    c.FillRect(kB, 17, 16, 1, pal::kDusk);
    c.Outline(pal::kInk);
    return c;
}

// 8: solid block, a riveted steel plate.
Canvas SolidBlock() {
    Canvas c = Frame20();
    c.FillRect(kB, kB, 16, 16, pal::kSlate);
    c.FillRect(kB, kB, 16, 1, pal::kMist);
    c.FillRect(kB, kB, 1, 16, pal::kMist);
    c.FillRect(kB, kB + 15, 16, 1, pal::kDusk);
    c.FillRect(kB + 15, kB, 1, 16, pal::kDusk);
    c.FillRect(kB + 3, kB + 3, 10, 10, Mix(pal::kSlate, pal::kDusk, 0.35f));
    c.Line(kB + 4, kB + 11, kB + 11, kB + 4, pal::kMist);
    for (int i = 0; i < 4; ++i) {
        int x = kB + (i % 2 ? 13 : 1), y = kB + (i / 2 ? 13 : 1);
        c.Set(x, y, pal::kCream), c.Set(x + 1, y + 1, pal::kDusk);
    }
    c.FrameRect(kB - 1, kB - 1, 18, 18, pal::kInk);
    return c;
}

// ---------------------------------------------------------------- heart

Canvas Heart() {
    Canvas c(32, 32);
    auto shape = [](Canvas& k, float grow, Rgba col) {
        k.FillCircle(10.5f, 11.5f, 6.5f + grow, col);
        k.FillCircle(21.5f, 11.5f, 6.5f + grow, col);
        k.Polygon({{4.5f - grow, 14.0f}, {27.5f + grow, 14.0f}, {16.0f, 27.0f + grow * 1.4f}}, col);
    };
    shape(c, 1.0f, pal::kInk);
    shape(c, 0.0f, pal::kWine);
    Canvas body(32, 32);
    shape(body, -1.0f, pal::kRed);
    c.Blit(body, -1, -1);
    c.FillCircle(9.5f, 9.5f, 3.0f, pal::kCoral);
    c.FillRect(8, 7, 2, 3, pal::kPink);
    c.Set(11, 6, pal::kPink);
    return c;
}

}  // namespace

// ---------------------------------------------------------------- sheets

Sheet TileSheet() {
    Sheet s = MakeSheet("gfx", 2, 20, 20, 9, 9);
    const Canvas tiles[9] = {Ground(), Wall(),      Ladder(),   Coin(),      Spikes(),
                             Mark(),   SpinToken(), ExitDoor(), SolidBlock()};
    for (int f = 0; f < 9; ++f) s.Put(f, tiles[f]);
    return s;
}

Sheet HeartSheet() {
    Sheet s = MakeSheet("heart", 5, 32, 32, 1, 1);
    s.Put(0, Heart());
    return s;
}

}  // namespace datagen
