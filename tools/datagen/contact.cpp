// contact.cpp: lays out every frame of every sheet on a dark chequered page (the game's
// backgrounds are dark), with a heading per sheet and each frame's number under it, and ends
// with a preview at play size: the mark over every tile, and a small room with Hopkin in it.
// Depends on contact.h, font.h, palette.h.
#include "tools/datagen/contact.h"

#include <algorithm>
#include <string>

#include "tools/datagen/font.h"
#include "tools/datagen/palette.h"

namespace datagen {
namespace {

constexpr int kPageW = 1240, kMargin = 8, kGap = 4, kLabelH = 11, kHeadingH = 14;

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

const Sheet& Find(const std::vector<Sheet>& sheets, const std::string& stem) {
    for (auto& s : sheets)
        if (s.stem == stem) return s;
    return sheets.front();
}

// Every tile (and an empty cell) with the 'used cell' mark over it at half and at full
// strength, as play draws it while it fades in.
Canvas MarkCheck(const Sheet& gfx) {
    Canvas c(10 * 20, 3 * 20, Hex(0x1e1430));
    for (int col = 0; col < 10; ++col) {
        int tile = col < 9 ? col : -1;
        if (tile == 5) continue;
        for (int row = 0; row < 3; ++row) {
            if (tile >= 0) c.Blit(gfx.Frame(tile), col * 20, row * 20);
            if (row > 0) c.Blit(gfx.Frame(5), col * 20, row * 20, row == 1 ? 0.5f : 1.0f);
        }
    }
    return c;
}

// A piece of a room as play lays it out: cells on a 16-pixel grid, tiles overlapping by
// their rims, Hopkin on the middle row, marks on the cells he has left.
Canvas RoomPreview(const Sheet& gfx, const Sheet& hero, const Sheet& parts, const Sheet& heart) {
    const int cols = 13, rows = 7;
    Canvas c(cols * 16 + 8, rows * 16 + 8, Hex(0x14283c));
    for (int i = 0; i < 40; ++i)
        c.Blit(parts.Frame((i * 37) % 256), (i * 53) % c.w(), (i * 29) % c.h(), 0.6f);
    // Tile codes by row (top to bottom) and column, as in a room: 1 ground, 2 wall, 3 ladder,
    // 4 coin, 5 spikes, 7 spin token, 8 exit, 9 block; '.' is empty.
    const char* room[rows] = {"....4.7.3....", "..9...3.4....", "..3.4.3..2...", "..3...4.5.7.8",
                              "1111113121111", "..1.22.3.9...", "....2..3....."};
    const int mid = 3;
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < cols; ++col) {
            char t = room[r][col];
            if (t >= '1' && t <= '9') c.Blit(gfx.Frame(t - '1'), 4 + col * 16 - 2, 4 + r * 16 - 2);
            bool marked = r == mid && col >= 2 && col <= 4;
            if (marked || (r == mid && col == 0)) c.Blit(gfx.Frame(5), 4 + col * 16 - 2, 4 + r * 16 - 2);
        }
    c.Blit(hero.Frame(2), 4 + 5 * 16 + 6, 4 + mid * 16);
    c.Blit(heart.Frame(0).Crop(4, 4, 24, 24), c.w() - 30, 2);
    return c;
}

}  // namespace

Canvas ContactSheet(const std::vector<Sheet>& sheets) {
    const Sheet& gfx = Find(sheets, "gfx");
    Canvas marks = MarkCheck(gfx).Scaled(3);
    Canvas room =
        RoomPreview(gfx, Find(sheets, "hopkin"), Find(sheets, "parts"), Find(sheets, "heart")).Scaled(3);
    int height = kMargin + kHeadingH + std::max(marks.h(), room.h()) + kMargin;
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
    DrawText(page, kMargin, y + 2, "preview at play size: the mark over each tile (none, half, full), a room",
             pal::kButter, pal::kInk);
    y += kHeadingH;
    page.Blit(marks, kMargin, y);
    page.Blit(room, kMargin + marks.w() + 16, y);
    return page;
}

}  // namespace datagen
