// palette.h: the one small palette every picture of Tumbletop is painted from, so that the
// hero, the tiles, the menus and the font read as one game. Depends on canvas.h.
#pragma once

#include "tools/datagen/canvas.h"

namespace datagen::pal {

// Darks and greys: outlines, shadows, metal.
constexpr Rgba kInk = Hex(0x1b1526);    // every outline
constexpr Rgba kNight = Hex(0x2c2845);  // deep shadow, door opening
constexpr Rgba kDusk = Hex(0x474674);   // shaded metal, night sky
constexpr Rgba kSlate = Hex(0x6d74a6);  // metal
constexpr Rgba kMist = Hex(0xaab4d4);   // metal highlight
constexpr Rgba kCream = Hex(0xf6f1e1);  // white of eyes, text, shine

// Warm earth: ground and wood.
constexpr Rgba kSoilDark = Hex(0x4b3227);
constexpr Rgba kSoil = Hex(0x7c5334);
constexpr Rgba kSand = Hex(0xb7864f);
constexpr Rgba kWheat = Hex(0xe2bd7f);

// Greens: grass.
constexpr Rgba kLeafDark = Hex(0x2d6a3f);
constexpr Rgba kLeaf = Hex(0x4ea44b);
constexpr Rgba kLime = Hex(0xa4dc56);

// Reds: brick, danger, hearts.
constexpr Rgba kWine = Hex(0x7d1f34);
constexpr Rgba kRed = Hex(0xd8394a);
constexpr Rgba kCoral = Hex(0xf07a6a);
constexpr Rgba kPink = Hex(0xffafb4);

// Golds: coins, fanfare.
constexpr Rgba kAmber = Hex(0xb4661e);
constexpr Rgba kGold = Hex(0xf2ad2e);
constexpr Rgba kButter = Hex(0xffe27c);

// Blues: Hopkin and the sky.
constexpr Rgba kNavy = Hex(0x25508f);
constexpr Rgba kBlue = Hex(0x3d8be0);
constexpr Rgba kSky = Hex(0x7fc9ff);
constexpr Rgba kIce = Hex(0xcdeeff);

// Accents: spin tokens, badges.
constexpr Rgba kPlum = Hex(0x5a2f86);
constexpr Rgba kViolet = Hex(0x9658d6);
constexpr Rgba kLilac = Hex(0xc9a2f2);
constexpr Rgba kTeal = Hex(0x27a596);
constexpr Rgba kMint = Hex(0x7ee8c4);

}  // namespace datagen::pal
