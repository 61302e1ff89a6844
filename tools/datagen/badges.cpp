// badges.cpp: "BadgesA", 64 medals of 64 x 64. Frame 0 is the plain silver 'test' medal; the
// others combine one of seven ribbons, one of three metals and one of nine emblems so that no
// two look alike. Depends on canvas.h, font.h, palette.h, sheets.h.
#include "tools/datagen/font.h"
#include "tools/datagen/palette.h"
#include "tools/datagen/sheets.h"

namespace datagen {
namespace {

struct Metal {
    Rgba light, mid, dark;
};

const Metal kMetals[3] = {{pal::kButter, pal::kGold, pal::kAmber},
                          {pal::kCream, pal::kMist, pal::kSlate},
                          {pal::kWheat, pal::kSand, pal::kSoil}};

struct Ribbon {
    Rgba main, stripe;
};

const Ribbon kRibbons[7] = {{pal::kRed, pal::kPink},  {pal::kBlue, pal::kIce},
                            {pal::kLeaf, pal::kLime}, {pal::kViolet, pal::kLilac},
                            {pal::kTeal, pal::kMint}, {pal::kAmber, pal::kButter},
                            {pal::kNavy, pal::kSky}};

const std::vector<std::string> kEmblems[9] = {
    {"....##....", "....##....", "...####...", "##########", ".########.", "..######..", "..######..",
     ".###..###.", ".##....##.", "##......##"},  // star
    {"..........", ".###..###.", "##########", "##########", "##########", ".########.", "..######..",
     "...####...", "....##....", ".........."},  // heart
    {"..######..", ".##....##.", "##..##..##", "##..##..##", "##..##..##", "##..##..##", "##..##..##",
     "##..##..##", ".##....##.", "..######.."},  // coin
    {"##......##", "##########", "##......##", "##......##", "##########", "##......##", "##......##",
     "##########", "##......##", "##......##"},  // ladder
    {"....##....", "...####...", "..######..", ".########.", "##########", "...####...", "...####...",
     "...####...", "...####...", "...####..."},  // arrow up
    {".....####.", "....####..", "...####...", "..#######.", ".#######..", "....###...", "...###....",
     "..###.....", ".##.......", "##........"},  // lightning
    {"#...##...#", "##..##..##", "##.####.##", "##########", "##########", "##########", "..........",
     "##########", "##########", ".........."},  // crown
    {"..######..", ".#......#.", "#....#...#", "#....#...#", "#....#...#", "#....###.#", "#........#",
     "#........#", ".#......#.", "..######.."},  // clock
    {"..######..", ".########.", "##......##", "##......##", "##......##", "##....#.##", "##......##",
     "##......##", "##......##", "##########"},  // door
};

Canvas Medal(const Metal& m, const Ribbon& r) {
    Canvas c(64, 64);
    // Two ribbon straps meeting behind the medal.
    Canvas straps(64, 64);
    straps.Polygon({{14, 0}, {26, 0}, {38, 28}, {28, 30}}, r.main);
    straps.Polygon({{50, 0}, {38, 0}, {26, 28}, {36, 30}}, r.main);
    straps.Polygon({{18, 0}, {21, 0}, {33, 28}, {30, 28}}, r.stripe);
    straps.Polygon({{46, 0}, {43, 0}, {31, 28}, {34, 28}}, r.stripe);
    straps.Outline(pal::kInk);
    c.Blit(straps, 0, 0);
    Canvas disc(64, 64);
    disc.FillCircle(32, 40, 20, m.dark);
    disc.FillCircle(31.5f, 39.5f, 19, m.mid);
    disc.Ring(32, 40, 14.5f, 16.5f, m.dark);
    disc.FillCircle(32, 40, 14.5f, m.mid);
    disc.RingSector(32, 40, 16.5f, 18.5f, 280, 350, m.light);
    disc.FillRect(22, 30, 3, 2, m.light);
    disc.Outline(pal::kInk);
    c.Blit(disc, 0, 0);
    return c;
}

Canvas Badge(int f) {
    if (f == 0) {
        Canvas c = Medal(kMetals[1], {pal::kSlate, pal::kMist});
        DrawText(c, 32 - TextWidth("TEST") / 2, 36, "TEST", pal::kInk);
        return c;
    }
    int k = f - 1;
    Canvas c = Medal(kMetals[k % 3], kRibbons[(k / 9) % 7]);
    // The emblem is engraved: dark, with a light lip along its lower edges.
    const Metal& m = kMetals[k % 3];
    Canvas emblem(10, 10);
    emblem.Grid(0, 0, kEmblems[k % 9], {{'#', m.light}});
    c.Blit(emblem.Scaled(2), 22, 31);
    emblem.Replace(m.light, m.dark);
    c.Blit(emblem.Scaled(2), 22, 30);
    return c;
}

}  // namespace

Sheet BadgeSheet() {
    Sheet s = MakeSheet("BadgesA", 80, 64, 64, 64, 8);
    for (int f = 0; f < 64; ++f) s.Put(f, Badge(f));
    return s;
}

}  // namespace datagen
