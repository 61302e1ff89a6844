// sheets.cpp: the sheet helper and the list of every picture. Depends on sheets.h.
#include "tools/datagen/sheets.h"

namespace datagen {

Sheet MakeSheet(const std::string& stem, int slot, int fw, int fh, int frames, int columns) {
    Sheet s;
    s.stem = stem;
    s.slot = slot;
    s.frame_w = fw;
    s.frame_h = fh;
    s.frames = frames;
    s.art = Canvas(fw * columns, fh * ((frames + columns - 1) / columns));
    return s;
}

std::vector<Sheet> AllSheets() {
    return {IconSheet(),      ButtonSheet(), DpadSheet(),  StudioLogoSheet(), TestcardSheet(),
            GlyphFontSheet(), MenuSheet(),   LogoSheet(),  PartsSheet(),      BadgeSheet(),
            HeroSheet(),      TileSheet(),   HeartSheet(), DefaultFontSheet()};
}

}  // namespace datagen
