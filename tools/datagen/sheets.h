// sheets.h: every picture the game loads, as a named sheet of equal frames, and the builders
// that paint them. Depends on canvas.h.
#pragma once

#include <string>
#include <vector>

#include "tools/datagen/canvas.h"

namespace datagen {

struct Sheet {
    std::string stem;  // path under data/ without ".png"
    int slot;          // the game's image slot (for the contact sheet; -1 for none)
    int frame_w, frame_h, frames;
    Canvas art;               // base size; frames cut left to right, top to bottom
    bool resolutions = true;  // also written as "-hd" (2x) and "-hd2" (4x)

    int Columns() const { return art.w() / frame_w; }
    Canvas Frame(int f) const {
        return art.Crop(f % Columns() * frame_w, f / Columns() * frame_h, frame_w, frame_h);
    }
    void Put(int f, const Canvas& frame) {
        art.Copy(frame, f % Columns() * frame_w, f / Columns() * frame_h);
    }
};

// A sheet of `frames` frames laid out `columns` wide, all transparent.
Sheet MakeSheet(const std::string& stem, int slot, int fw, int fh, int frames, int columns);

// Builders, one per picture (hero.cpp, tiles.cpp, font.cpp, menu_art.cpp, common_art.cpp,
// badges.cpp, parts.cpp).
Sheet HeroSheet();
Sheet TileSheet();
Sheet HeartSheet();
Sheet BadgeSheet();
Sheet GlyphFontSheet();
Sheet DefaultFontSheet();
Sheet TestcardSheet();
Sheet StudioLogoSheet();
Sheet DpadSheet();
Sheet ButtonSheet();
Sheet PartsSheet();
Sheet IconSheet();
Sheet LogoSheet();
Sheet MenuSheet();

// All of the above in loading order.
std::vector<Sheet> AllSheets();

// The desktop icon (128 x 128).
Canvas DesktopIcon();

}  // namespace datagen
