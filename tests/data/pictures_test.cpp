// pictures_test.cpp: every picture decodes in all three resolutions with the sizes and frame
// layout the game cuts it by; drawn frames hold art on a transparent background; tiles keep
// their rim for outline only; the font's cells hold centred glyphs and distinct buttons; the
// framework's default font has its padding columns.
// Depends on data_fixture.h, data_tables.h, gtest.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/data/data_fixture.h"
#include "tests/data/data_tables.h"

namespace datatest {
namespace {

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive bounds of opaque pixels
    bool empty() const { return x1 < 0; }
};

Box OpaqueBox(const Picture& p, int fx, int fy, int fw, int fh) {
    Box b;
    for (int y = fy; y < fy + fh; ++y)
        for (int x = fx; x < fx + fw; ++x)
            if (p.Alpha(x, y) > 0)
                b.x0 = std::min(b.x0, x - fx), b.y0 = std::min(b.y0, y - fy), b.x1 = std::max(b.x1, x - fx),
                b.y1 = std::max(b.y1, y - fy);
    return b;
}

std::string Path(const SheetSpec& s, const Resolution& r) {
    return DataDir() + "/" + s.stem + r.suffix + ".png";
}

class SheetTest : public ::testing::TestWithParam<SheetSpec> {};

// Sizes, RGBA, and the enlarged copies matching the base pixel for pixel, so that every
// frame sits at the same place in all three files.
TEST_P(SheetTest, DecodesInThreeResolutionsWithOneLayout) {
    const SheetSpec& s = GetParam();
    Picture base = LoadPicture(Path(s, kResolutions[0]));
    ASSERT_TRUE(base.ok()) << s.stem;
    const int rows = (s.frames + s.columns - 1) / s.columns;
    for (const Resolution& r : kResolutions) {
        Picture p = r.scale == 1 ? base : LoadPicture(Path(s, r));
        ASSERT_TRUE(p.ok()) << s.stem << r.suffix;
        EXPECT_EQ(p.channels, 4) << s.stem << r.suffix;
        EXPECT_EQ(p.w, s.frame_w * s.columns * r.scale) << s.stem << r.suffix;
        EXPECT_EQ(p.h, s.frame_h * rows * r.scale) << s.stem << r.suffix;
        if (r.scale == 1 || p.w != base.w * r.scale || p.h != base.h * r.scale) continue;
        int mismatches = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x)
                mismatches += !std::equal(p.At(x, y), p.At(x, y) + 4, base.At(x / r.scale, y / r.scale));
        EXPECT_EQ(mismatches, 0) << s.stem << r.suffix << " is not the base picture enlarged";
    }
}

// Every frame the game draws holds a picture, and sprites stand on transparency: their four
// corner pixels are clear.
TEST_P(SheetTest, DrawnFramesHoldArtOnTransparency) {
    const SheetSpec& s = GetParam();
    Picture p = LoadPicture(Path(s, kResolutions[0]));
    ASSERT_TRUE(p.ok());
    for (int f : s.drawn) {
        int fx = f % s.columns * s.frame_w, fy = f / s.columns * s.frame_h;
        EXPECT_FALSE(OpaqueBox(p, fx, fy, s.frame_w, s.frame_h).empty()) << s.stem << " frame " << f;
        if (s.opaque_backdrop) continue;
        const int cx[] = {fx, fx + s.frame_w - 1}, cy[] = {fy, fy + s.frame_h - 1};
        for (int x : cx)
            for (int y : cy)
                EXPECT_EQ(p.Alpha(x, y), 0) << s.stem << " frame " << f << " corner " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(AllSheets, SheetTest, ::testing::ValuesIn(Sheets()),
                         [](const ::testing::TestParamInfo<SheetSpec>& info) {
                             std::string n = info.param.stem;
                             std::replace(n.begin(), n.end(), '/', '_');
                             return n;
                         });

// Cells sit on a 16-pixel grid while tile frames are 20: whatever lies outside the central
// 16 x 16 overlaps the neighbours, so it may only be clear or a dark outline.
TEST(Tiles, RimHoldsOnlyOutline) {
    Picture p = LoadPicture(DataDir() + "/gfx.png");
    ASSERT_TRUE(p.ok());
    for (int f = 0; f < 9; ++f)
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                if (x >= 2 && x < 18 && y >= 2 && y < 18) continue;
                const uint8_t* px = p.At(f * 20 + x, y);
                bool outer = x == 0 || y == 0 || x == 19 || y == 19;
                bool dark = std::max({px[0], px[1], px[2]}) < 80;
                EXPECT_TRUE(px[3] == 0 || (!outer && dark)) << "tile " << f << " pixel " << x << "," << y;
            }
}

// Each printable character's cell holds a white letter of about 6 x 9 pixels (with its
// shadow) centred in the 16 x 16 cell; the space is empty.
TEST(GameFont, PrintableCellsHoldCentredGlyphs) {
    Picture p = LoadPicture(DataDir() + "/fonts/glyphic.png");
    ASSERT_TRUE(p.ok());
    EXPECT_TRUE(OpaqueBox(p, 0, 0, 16, 16).empty()) << "space";
    for (int ch = 33; ch <= 126; ++ch) {
        int f = ch - 32, fx = f % 16 * 16, fy = f / 16 * 16;
        Box b = OpaqueBox(p, fx, fy, 16, 16);
        ASSERT_FALSE(b.empty()) << "char " << char(ch);
        EXPECT_GE(b.x0, 4) << char(ch);
        EXPECT_LE(b.x1, 13) << char(ch);
        EXPECT_GE(b.y0, 3) << char(ch);
        EXPECT_LE(b.y1, 14) << char(ch);
        EXPECT_LE(b.y1 - b.y0 + 1, 11) << char(ch);
        bool white = false;
        for (int y = fy; y < fy + 16; ++y)
            for (int x = fx; x < fx + 16; ++x)
                white = white || (p.At(x, y)[0] == 255 && p.At(x, y)[1] == 255 && p.At(x, y)[2] == 255 &&
                                  p.Alpha(x, y) == 255);
        EXPECT_TRUE(white) << "char " << char(ch) << " has no white body to tint";
    }
    // Capitals share one height and baseline, so a line of text sits level.
    Box e = OpaqueBox(p, ('E' - 32) % 16 * 16, ('E' - 32) / 16 * 16, 16, 16);
    for (char ch : std::string("ABCDHKLMNRTUVWXZ")) {
        Box b = OpaqueBox(p, (ch - 32) % 16 * 16, (ch - 32) / 16 * 16, 16, 16);
        EXPECT_EQ(b.y0, e.y0) << ch;
        EXPECT_EQ(b.y1, e.y1) << ch;
    }
}

// The 13 controller buttons and the 13 key-caps are all different pictures.
TEST(GameFont, ButtonGlyphsAreDistinct) {
    Picture p = LoadPicture(DataDir() + "/fonts/glyphic.png");
    ASSERT_TRUE(p.ok());
    std::set<std::vector<uint8_t>> seen;
    for (int f : Join(Range(96, 108), Range(112, 124))) {
        std::vector<uint8_t> cell;
        for (int y = f / 16 * 16; y < f / 16 * 16 + 16; ++y)
            cell.insert(cell.end(), p.At(f % 16 * 16, y), p.At(f % 16 * 16, y) + 64);
        EXPECT_TRUE(seen.insert(cell).second) << "frame " << f << " repeats another button";
    }
}

// The framework's default font: base size only, 96 frames in one row, each with a clear
// column at its left and right edge (the padding the framework trims).
TEST(DefaultFont, OneRowOfPaddedFrames) {
    Picture p = LoadPicture(DataDir() + "/" + kDefaultFontFile);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.channels, 4);
    ASSERT_EQ(p.w % 96, 0);
    const int fw = p.w / 96;
    ASSERT_GE(fw, 5);
    for (int f = 0; f < 96; ++f) {
        Box b = OpaqueBox(p, f * fw, 0, fw, p.h);
        if (f >= 1 && f <= 94) {
            EXPECT_FALSE(b.empty()) << "char " << char(f + 32);
        }
        if (!b.empty()) {
            EXPECT_TRUE(b.x0 >= 1 && b.x1 <= fw - 2) << "char " << char(f + 32) << " touches its padding";
        }
    }
}

}  // namespace
}  // namespace datatest
