// parts.cpp: "parts", 256 little star sprites of 8 x 8. The game scatters them as background
// stars, picking any frame at random, so each frame is a dot, a star or a sparkle in one of the
// palette's light colours and in varied sizes. Depends on canvas.h, palette.h, sheets.h.
#include <cstdint>

#include "tools/datagen/palette.h"
#include "tools/datagen/sheets.h"

namespace datagen {
namespace {

uint32_t Mixed(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    return x ^ (x >> 16);
}

enum class Kind { kDot, kBigDot, kPlus, kBigPlus, kSparkle, kDiamond, kCross };

// Small things are common, big sparkles rare: a night sky, not a firework.
Kind KindOf(uint32_t roll) {
    const struct {
        int weight;
        Kind kind;
    } table[] = {{28, Kind::kDot},    {20, Kind::kBigDot}, {20, Kind::kPlus}, {12, Kind::kBigPlus},
                 {8, Kind::kSparkle}, {6, Kind::kDiamond}, {6, Kind::kCross}};
    int r = int(roll % 100);
    for (auto& e : table) {
        if (r < e.weight) return e.kind;
        r -= e.weight;
    }
    return Kind::kDot;
}

Canvas Star(int f) {
    const Rgba light[] = {pal::kCream, pal::kButter, pal::kIce,  pal::kSky,
                          pal::kLilac, pal::kPink,   pal::kMint, pal::kGold};
    uint32_t h = Mixed(uint32_t(f) * 2654435761u + 17u);
    Rgba core = light[h % 8], glow = Mix(core, pal::kDusk, 0.45f);
    Canvas c(8, 8);
    switch (KindOf(h >> 8)) {
        case Kind::kDot:
            c.Set(3, 3, core);
            break;
        case Kind::kBigDot:
            c.FillRect(3, 3, 2, 2, core);
            break;
        case Kind::kPlus:
            c.Grid(2, 2, {".g.", "gcg", ".g."}, {{'g', glow}, {'c', core}});
            break;
        case Kind::kBigPlus:
            c.Grid(1, 1, {"..g..", "..c..", "gcwcg", "..c..", "..g.."},
                   {{'g', glow}, {'c', core}, {'w', pal::kCream}});
            break;
        case Kind::kSparkle:
            c.Grid(0, 0, {"...g...", "...c...", "..gcg..", "gccwccg", "..gcg..", "...c...", "...g..."},
                   {{'g', glow}, {'c', core}, {'w', pal::kCream}});
            break;
        case Kind::kDiamond:
            c.Grid(2, 2, {".c.", "cwc", ".c."}, {{'c', core}, {'w', pal::kCream}});
            c.Set(3, 1, glow), c.Set(3, 5, glow);
            break;
        case Kind::kCross:
            c.Grid(1, 1, {"g...g", ".c.c.", "..w..", ".c.c.", "g...g"},
                   {{'g', glow}, {'c', core}, {'w', pal::kCream}});
            break;
    }
    return c;
}

}  // namespace

Sheet PartsSheet() {
    Sheet s = MakeSheet("parts", 96, 8, 8, 256, 16);
    for (int f = 0; f < 256; ++f) s.Put(f, Star(f));
    return s;
}

}  // namespace datagen
