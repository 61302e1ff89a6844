// font.cpp: the game's bitmap font "fonts/glyphic" (letters, controller buttons, key-caps)
// and the framework's default font "zest_font". Depends on canvas.h, palette.h, sheets.h.
//
// Letters are 5 pixels wide (M, W, m and w 7; the letters the text code narrows are narrower),
// capitals 7 tall with 2 rows of descender, white with a dark shadow down-right so that tinted
// text stays readable on any background. In the 16 x 16 cell every letter starts at column 5
// and row 4: with a fixed left edge, the per-letter advance corrections of the text code give
// even spacing, and an ordinary letter with its shadow sits centred in the cell.
//
// Sections: letter shapes | text drawing | button glyphs | key-cap glyphs | sheets
#include <map>

#include "tools/datagen/font.h"
#include "tools/datagen/palette.h"
#include "tools/datagen/sheets.h"

namespace datagen {
namespace {

// ---------------------------------------------------------------- letter shapes

using Rows = std::vector<std::string>;

// Built once on first call and kept in a function-local static, keyed by character code. Each
// entry lists rows from top to bottom, with '#' for a set pixel. Row width and row count vary by
// letter: 'i' and 'l' are 2 wide, 'f' is 3, M W m w are 7, and '"' has only 3 rows. Callers must
// therefore use each row's own length. Space (32) has no entry, so GlyphRows gives it no shape.
const std::map<int, Rows>& LetterTable() {
    static const std::map<int, Rows> table = {
        // Capitals.
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
        {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
        {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
        {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
        {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'J', {"..###", "...#.", "...#.", "...#.", "#..#.", "#..#.", ".##.."}},
        {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
        {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
        {'M', {"#.....#", "##...##", "#.#.#.#", "#..#..#", "#.....#", "#.....#", "#.....#"}},
        {'N', {"#...#", "##..#", "##..#", "#.#.#", "#..##", "#..##", "#...#"}},
        {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
        {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
        {'W', {"#.....#", "#.....#", "#.....#", "#..#..#", "#.#.#.#", "##...##", "#.....#"}},
        {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
        {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
        {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
        // Small letters: x-height rows 2..6, ascenders from row 0, descenders to row 8.
        {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
        {'b', {"#....", "#....", "####.", "#...#", "#...#", "#...#", "####."}},
        {'c', {".....", ".....", ".####", "#....", "#....", "#....", ".####"}},
        {'d', {"....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"}},
        {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".####"}},
        {'f', {".##", ".#.", "###", ".#.", ".#.", ".#.", ".#."}},
        {'g', {".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", ".###."}},
        {'h', {"#....", "#....", "####.", "#...#", "#...#", "#...#", "#...#"}},
        {'i', {".#", "..", "##", ".#", ".#", ".#", ".#"}},
        {'j', {"...#", "....", "..##", "...#", "...#", "...#", "...#", "#..#", ".##."}},
        {'k', {"#...", "#...", "#..#", "#.#.", "##..", "#.#.", "#..#"}},
        {'l', {"##", ".#", ".#", ".#", ".#", ".#", ".#"}},
        {'m', {".......", ".......", "###.##.", "#..#..#", "#..#..#", "#..#..#", "#..#..#"}},
        {'n', {"....", "....", "###.", "#..#", "#..#", "#..#", "#..#"}},
        {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
        {'p', {".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."}},
        {'q', {".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", "....#"}},
        {'r', {"....", "....", "#.##", "##..", "#...", "#...", "#..."}},
        {'s', {"....", "....", ".###", "#...", ".##.", "...#", "###."}},
        {'t', {".#..", ".#..", "####", ".#..", ".#..", ".#..", "..##"}},
        {'u', {".....", ".....", "#...#", "#...#", "#...#", "#...#", ".####"}},
        {'v', {".....", ".....", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
        {'w', {".......", ".......", "#.....#", "#.....#", "#..#..#", "#..#..#", ".##.##."}},
        {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
        {'y', {".....", ".....", "#...#", "#...#", "#...#", "#...#", ".####", "....#", ".###."}},
        {'z', {"....", "....", "####", "...#", ".##.", "#...", "####"}},
        // Digits.
        {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
        {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
        {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
        {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
        {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
        {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
        {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
        {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
        {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
        // Punctuation, centred in the five columns.
        {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
        {'"', {".#.#.", ".#.#.", ".#.#."}},
        {'#', {".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."}},
        {'$', {"..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."}},
        {'%', {"##..#", "##..#", "...#.", "..#..", ".#...", "#..##", "#..##"}},
        {'&', {".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"}},
        {'\'', {"..#..", "..#..", "..#.."}},
        {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
        {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
        {'*', {".....", "..#..", "#.#.#", ".###.", "#.#.#", "..#.."}},
        {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#.."}},
        {',', {".....", ".....", ".....", ".....", ".....", ".....", "..#..", ".#..."}},
        {'-', {".....", ".....", ".....", ".###."}},
        {'.', {".....", ".....", ".....", ".....", ".....", ".....", "..#.."}},
        {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
        {':', {".....", ".....", "..#..", ".....", ".....", ".....", "..#.."}},
        {';', {".....", ".....", "..#..", ".....", ".....", ".....", "..#..", ".#..."}},
        {'<', {".....", "...#.", "..#..", ".#...", "..#..", "...#."}},
        {'=', {".....", ".....", "#####", ".....", "#####"}},
        {'>', {".....", ".#...", "..#..", "...#.", "..#..", ".#..."}},
        {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
        {'@', {".###.", "#...#", "#.###", "#.#.#", "#.###", "#....", ".####"}},
        {'[', {".###.", ".#...", ".#...", ".#...", ".#...", ".#...", ".###."}},
        {'\\', {"#....", "#....", ".#...", "..#..", "...#.", "....#", "....#"}},
        {']', {".###.", "...#.", "...#.", "...#.", "...#.", "...#.", ".###."}},
        {'^', {"..#..", ".#.#.", "#...#"}},
        {'_', {".....", ".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
        {'`', {".#...", "..#.."}},
        {'{', {"...##", "..#..", "..#..", ".#...", "..#..", "..#..", "...##"}},
        {'|', {"..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'}', {"##...", "..#..", "..#..", "...#.", "..#..", "..#..", "##..."}},
        {'~', {".....", ".....", ".....", ".##.#", "#..#."}},
        // Code 127 has no letter; a chequered block shows where it was asked for.
        {127, {"#.#.#", ".#.#.", "#.#.#", ".#.#.", "#.#.#", ".#.#.", "#.#.#"}},
    };
    // Returned by reference, so every caller shares the one table and nothing is copied.
    return table;
}

// Tiny 3 x 5 letters printed on the controller buttons.
const std::map<char, Rows>& TinyTable() {
    // Holds only A, B, X, Y, L, R and 2, which are the characters the button labels use. TinyText
    // looks up with at(), so any other character throws std::out_of_range.
    static const std::map<char, Rows> table = {
        {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
        {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}}, {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
        {'L', {"#..", "#..", "#..", "#..", "###"}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
        {'2', {"##.", "..#", ".#.", "#..", "###"}},
    };
    return table;
}

// Gives only '#' a colour in the Grid key, so the glyph's '.' cells map to no colour.
void DrawRows(Canvas& c, int x, int y, const Rows& rows, Rgba ink) {
    c.Grid(x, y, rows, {{'#', ink}});
}

// Each tiny letter is 3 wide and the pen moves 4, leaving a one-pixel gap. For example, "LB"
// started at x = 6 draws at columns 6 and 10 and returns 14. ShoulderButton's centring formula
// relies on this 4-pixel step.
int TinyText(Canvas& c, int x, int y, const std::string& s, Rgba ink) {
    for (char ch : s) {
        DrawRows(c, x, y, TinyTable().at(ch), ink);
        x += 4;
    }
    return x;
}

}  // namespace

// ---------------------------------------------------------------- text drawing

const std::vector<std::string>& GlyphRows(int ch) {
    // The empty fallback is static so the returned reference stays valid after the call.
    // Characters without a shape, such as space or bytes above 127, get these empty rows.
    static const Rows none;
    auto it = LetterTable().find(ch);
    return it == LetterTable().end() ? none : it->second;
}

// The pen advances 7 plus this correction. That gives 9 for m and w, 8 for M and W, 4 for i, f and
// l, 6 for the listed narrow letters, and 7 for everything else. For example, 'i' is 2 wide, so
// after its advance of 4 the next letter starts 2 columns after its right edge.
int GlyphAdvanceCorrection(int ch) {
    switch (ch) {
        case 'w':
        case 'm':
            return 2;
        case 'W':
        case 'M':
            return 1;
        case 'i':
        case 'f':
        case 'l':
            return -3;
        case 'j':
        case 's':
        case 'k':
        case 'r':
        case 'z':
        case 't':
        case 'n':
            return -1;
        default:
            return 0;
    }
}

int DrawText(Canvas& c, int x, int y, const std::string& text, Rgba ink, Rgba shadow) {
    // Iterating as unsigned char keeps bytes of 128 and above from becoming negative lookup keys.
    // Such bytes find no shape and draw nothing, but they still advance the pen by 7.
    for (unsigned char ch : text) {
        if (shadow.a) {
            // The letter is drawn alone on an 8 x 10 scratch canvas so that DropShadow shadows
            // only this letter, not what is already on the target. The extra column and row hold
            // the shadow of a 7-wide letter with up to 9 rows.
            Canvas letter(8, 10);
            DrawRows(letter, 0, 0, GlyphRows(ch), ink);
            letter.DropShadow(shadow, 1, 1);
            c.Blit(letter, x, y);
        } else {
            DrawRows(c, x, y, GlyphRows(ch), ink);
        }
        x += 7 + GlyphAdvanceCorrection(ch);
    }
    return x;
}

// Sums every advance, then swaps the last letter's advance for its real pixel width. For "Hi": 7 +
// 4 = 11, minus the advance of 'i' (4) gives 7, plus the 2-pixel width of 'i' gives 9. An empty
// string returns 0. A trailing shapeless character contributes width 0, so its advance is dropped.
int TextWidth(const std::string& text) {
    int w = 0;
    for (unsigned char ch : text) w += 7 + GlyphAdvanceCorrection(ch);
    return text.empty() ? 0
                        : w - 7 - GlyphAdvanceCorrection(text.back()) +
                              int(GlyphRows(text.back()).empty() ? 0 : GlyphRows(text.back())[0].size());
}

// ---------------------------------------------------------------- button glyphs

namespace {

// These offsets match the layout the header comment describes: every glyph in fonts/glyphic shares
// this left edge and top row.
constexpr int kLetterX = 5, kLetterY = 4;  // where a letter starts in its 16 x 16 cell

// The glyph is drawn in white so that tinting can recolour it. The shadow is applied over the
// whole cell after the letter is drawn.
Canvas LetterCell(int ch) {
    Canvas cell(16, 16);
    DrawRows(cell, kLetterX, kLetterY, GlyphRows(ch), Hex(0xffffff));
    cell.DropShadow(pal::kInk, 1, 1);
    return cell;
}

// A round face button with its letter.
Canvas FaceButton(Rgba body, Rgba dark, char letter) {
    Canvas cell(16, 16);
    // The dark disc sits half a pixel lower and slightly larger than the body disc, so it shows
    // only as a rim along the bottom edge.
    cell.FillCircle(9, 8, 5, dark);
    cell.FillCircle(9, 7.5f, 4.6f, body);
    cell.Set(6, 5, Mix(body, pal::kCream, 0.6f));
    // The 3 x 5 tiny letter placed at (8, 5) covers columns 8 to 10 and rows 5 to 9, which centres
    // it on the disc at x = 9.
    TinyText(cell, 8, 5, std::string(1, letter), pal::kCream);
    // The outline is drawn last so that it surrounds the rim and the letter together.
    cell.Outline(pal::kInk);
    return cell;
}

// A shoulder bumper (wide, rounded on top) or a trigger (taller) with its label.
Canvas ShoulderButton(const std::string& label, bool trigger) {
    Canvas cell(16, 16);
    // Bumper: x 4, width 11, top 5, height 7. Trigger: x 5, width 9, top 3, height 10, which makes
    // it narrower and taller.
    int top = trigger ? 3 : 5, h = trigger ? 10 : 7;
    int x = trigger ? 5 : 4, w = trigger ? 9 : 11;
    Rgba body = trigger ? pal::kDusk : pal::kSlate, dark = trigger ? pal::kNight : pal::kDusk;
    // Three overlapping rectangles trim single corner pixels so the shape reads as rounded. The
    // darker rectangle shows only along the bottom and in the lower corners.
    cell.FillRect(x, top + 2, w, h - 2, dark);
    cell.FillRect(x + 1, top, w - 2, h - 1, body);
    cell.FillRect(x, top + 1, w, h - 3, body);
    if (trigger) cell.FillRect(x + 2, top - 1, w - 4, 1, body);
    // Centres the label by its tiny-text width, which is size × 4 − 1. A two-character label is 7
    // wide, so the bumper gives 4 + (11 − 7) / 2 = 6 and the trigger gives 5 + (9 − 7) / 2 = 6.
    int tx = x + (w - (int(label.size()) * 4 - 1)) / 2;
    // The text row is top + 1 for a bumper and top + 3 for a trigger, so both labels start on row
    // 6.
    TinyText(cell, tx, top + (trigger ? 3 : 1), label, pal::kCream);
    cell.Outline(pal::kInk);
    return cell;
}

// The start button: a small pill with a play arrow.
Canvas StartButton() {
    Canvas cell(16, 16);
    // Two overlapping rectangles of different sizes leave the corners cut, which makes the pill
    // shape.
    cell.FillRect(5, 5, 8, 6, pal::kDusk);
    cell.FillRect(4, 6, 10, 4, pal::kDusk);
    cell.Grid(8, 6, {"#..", "##.", "###", "##.", "#.."}, {{'#', pal::kCream}});
    cell.Outline(pal::kInk);
    return cell;
}

// The direction pad with one arm lit: dir 0 up, 1 down, 2 left, 3 right.
Canvas PadButton(int dir) {
    Canvas cell(16, 16);
    cell.FillRect(8, 3, 3, 11, pal::kDusk);
    cell.FillRect(4, 7, 11, 3, pal::kDusk);
    // Each row is {x, y, w, h} for one arm, in the order up, down, left, right. Each lit rectangle
    // covers one arm of the cross and stops short of the centre pixel at (9, 8).
    const int arm[4][4] = {{8, 3, 3, 4}, {8, 10, 3, 4}, {4, 7, 4, 3}, {11, 7, 4, 3}};
    cell.FillRect(arm[dir][0], arm[dir][1], arm[dir][2], arm[dir][3], pal::kGold);
    cell.Set(9, 8, pal::kNight);
    cell.Outline(pal::kInk);
    return cell;
}

// ---------------------------------------------------------------- key-cap glyphs

// A keyboard key seen from the front: light top face with the letter, darker lip below.
Canvas KeyCap(char letter) {
    Canvas cell(16, 16);
    // The 11-tall lip under the 9-tall face leaves rows 12 and 13 in slate. The mist line on row
    // 12 then gives the lip its top edge.
    cell.FillRect(4, 3, 11, 11, pal::kSlate);  // lip
    cell.FillRect(4, 3, 11, 9, pal::kCream);   // top face
    cell.FillRect(5, 12, 9, 1, pal::kMist);
    // The letter uses the large font without a shadow, in a dark colour on the cream face.
    DrawRows(cell, 7, 4, GlyphRows(letter), pal::kNight);
    // Clearing the four corners happens before Outline, so the outline follows the rounded
    // corners.
    cell.Set(4, 3, kClear), cell.Set(14, 3, kClear), cell.Set(4, 13, kClear), cell.Set(14, 13, kClear);
    cell.Outline(pal::kInk);
    return cell;
}

// The buttons behind the escape letters J K L I U O Q E F W S A D, in that order.
Canvas ControllerGlyph(int i) {
    // Index i here matches kEscapeLetters[i]: 0 to 3 are face buttons, 4 to 7 shoulders, 8 start,
    // and 9 to 12 the pad directions. Any index of 12 or more falls through to the right arm.
    switch (i) {
        case 0:
            return FaceButton(pal::kLeaf, pal::kLeafDark, 'A');
        case 1:
            return FaceButton(pal::kRed, pal::kWine, 'B');
        case 2:
            return FaceButton(pal::kBlue, pal::kNavy, 'X');
        case 3:
            return FaceButton(pal::kGold, pal::kAmber, 'Y');
        case 4:
            return ShoulderButton("LB", false);
        case 5:
            return ShoulderButton("RB", false);
        case 6:
            return ShoulderButton("L2", true);
        case 7:
            return ShoulderButton("R2", true);
        case 8:
            return StartButton();
        case 9:
            return PadButton(0);
        case 10:
            return PadButton(1);
        case 11:
            return PadButton(2);
        default:
            return PadButton(3);
    }
}

// Thirteen letters plus the terminating zero. GlyphFontSheet pairs each letter with
// ControllerGlyph of the same index.
constexpr char kEscapeLetters[] = "JKLIUOQEFWSAD";

}  // namespace

// ---------------------------------------------------------------- sheets

Sheet GlyphFontSheet() {
    // 128 frames laid out 16 per row, where frame = character code − 32. Codes 33 to 127 fill
    // frames 1 to 95, and frame 0 (space) is left unset. Frames 96 to 108 hold the controller
    // buttons and 112 to 124 the matching key caps; 109 to 111 and 125 to 127 are never put.
    Sheet s = MakeSheet("fonts/glyphic", 90, 16, 16, 128, 16);
    for (int ch = 33; ch <= 127; ++ch) s.Put(ch - 32, LetterCell(ch));
    for (int i = 0; i < 13; ++i) {
        s.Put(96 + i, ControllerGlyph(i));
        s.Put(112 + i, KeyCap(kEscapeLetters[i]));
    }
    return s;
}

Sheet DefaultFontSheet() {
    // 96 frames in one row, characters 32..127; each frame is a 7-pixel letter box with one
    // transparent column left and right, which the framework trims off as x-padding.
    constexpr int kFrameW = 9, kFrameH = 10;
    // Slot −1 makes the contact sheet print this sheet's heading without a slot number. Unlike
    // fonts/glyphic, frame 0 here is space, and the glyphs get no shadow.
    Sheet s = MakeSheet("zest_font", -1, kFrameW, kFrameH, 96, 96);
    s.resolutions = false;
    for (int ch = 32; ch <= 127; ++ch) {
        const Rows& rows = GlyphRows(ch);
        int w = rows.empty() ? 0 : int(rows[0].size());
        Canvas cell(kFrameW, kFrameH);
        // Centres each glyph within the 7-column box that starts at column 1. The offset is 1 + (7
        // − w) / 2, so width 5 starts at column 2, width 3 at 3, width 7 at 1, and width 2 at 3.
        // Row 1 as the top leaves room for 9 rows in the 10-pixel frame.
        DrawRows(cell, 1 + (7 - w) / 2, 1, rows, Hex(0xffffff));
        s.Put(ch - 32, cell);
    }
    return s;
}

}  // namespace datagen
