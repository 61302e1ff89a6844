// contact.cpp: lays out every frame of every sheet on a dark chequered page (the game's
// backgrounds are dark), with a heading per sheet and each frame's number under it.
// Depends on contact.h, font.h, palette.h.
#include "tools/datagen/contact.h"

#include <algorithm>
#include <string>

#include "tools/datagen/font.h"
#include "tools/datagen/palette.h"

namespace datagen {
namespace {

constexpr int kPageW = 1100, kMargin = 8, kGap = 4, kLabelH = 11, kHeadingH = 14;

struct Layout {
    int cell_w, cell_h, columns, rows;
};

Layout LayoutOf(const Sheet& s) {
    Layout l;
    l.cell_w = std::max(s.frame_w, 22) + kGap;
    l.cell_h = s.frame_h + kLabelH + kGap;
    l.columns = std::max(1, (kPageW - 2 * kMargin) / l.cell_w);
    l.rows = (s.frames + l.columns - 1) / l.columns;
    return l;
}

void Checker(Canvas& page) {
    const Rgba a = Hex(0x1f1b2e), b = Hex(0x27233a);
    for (int y = 0; y < page.h(); ++y)
        for (int x = 0; x < page.w(); ++x) page.Set(x, y, ((x / 8 + y / 8) % 2) ? a : b);
}

}  // namespace

Canvas ContactSheet(const std::vector<Sheet>& sheets) {
    int height = kMargin;
    for (auto& s : sheets) height += kHeadingH + LayoutOf(s).rows * LayoutOf(s).cell_h + kMargin;
    Canvas page(kPageW, height);
    Checker(page);
    int y = kMargin;
    for (auto& s : sheets) {
        Layout l = LayoutOf(s);
        std::string heading = (s.slot >= 0 ? "slot " + std::to_string(s.slot) + "  " : std::string("")) +
                              s.stem + "  " + std::to_string(s.frame_w) + "x" + std::to_string(s.frame_h) +
                              " x" + std::to_string(s.frames);
        DrawText(page, kMargin, y + 2, heading, pal::kButter, pal::kInk);
        y += kHeadingH;
        for (int f = 0; f < s.frames; ++f) {
            int x = kMargin + f % l.columns * l.cell_w, fy = y + f / l.columns * l.cell_h;
            page.FrameRect(x - 1, fy - 1, s.frame_w + 2, s.frame_h + 2, Hex(0x3a3556));
            page.Blit(s.Frame(f), x, fy);
            DrawText(page, x, fy + s.frame_h + 2, std::to_string(f), pal::kMist);
        }
        y += l.rows * l.cell_h + kMargin;
    }
    return page;
}

}  // namespace datagen
