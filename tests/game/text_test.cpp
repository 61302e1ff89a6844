// Bitmap text: glyph positions and frames for alignments, line breaks, button escapes, empty
// text and the per-letter advance; number formatting. Font metrics are set by hand (advance 8,
// line height 10) so the figures are easy to follow.
// Depends on: tests/common/game_fixture.h.
#include "tests/common/game_fixture.h"

namespace {

// Where one glyph's image command should land, and the font frame it should draw.
struct Glyph {
    float x, y;
    int frame;
};

// One text case. alignX 0, 1 or 2 gives left, centred or right; alignY 1 keeps the given y and 0
// moves it half a line (5) down. platform is stored in m_Platform before drawing, which changes
// the frame a button escape picks (112 against 96 for J).
struct TextCase {
    const char* name;
    const char* utf8;
    float alignX, alignY;
    int platform;
    std::vector<Glyph> glyphs;
};

// Text at (100, 50), size 1, no rotation, advance 8, line height 10.
const TextCase kTexts[] = {
    {"left aligned", "Hi", 0, 1, 0, {{108, 50, 'H' - 32}, {116, 50, 'i' - 32}}},
    {"centred", "Hi", 1, 1, 0, {{100, 50, 'H' - 32}, {108, 50, 'i' - 32}}},
    {"right aligned", "Hi", 2, 1, 0, {{92, 50, 'H' - 32}, {100, 50, 'i' - 32}}},
    {"half a line lower", "Hi", 0, 0, 0, {{108, 55, 'H' - 32}, {116, 55, 'i' - 32}}},
    {"letter corrections", "wix", 0, 1, 0, {{108, 50, 'w' - 32}, {118, 50, 'i' - 32}, {123, 50, 'x' - 32}}},
    {"line breaks from backslash and n",
     "A\\nB\\nC",
     0,
     1,
     0,
     {{108, 50, 'A' - 32}, {100, 60, 'B' - 32}, {100, 70, 'C' - 32}}},
    {"newline code is just a glyph-less character",
     "A\nB",
     0,
     1,
     0,
     {{108, 50, 'A' - 32}, {124, 50, 'B' - 32}}},
    {"button on the desktop",
     "\xC2\xAC"
     "Jx",
     0,
     1,
     0,
     {{108, 50, 112}, {120, 50, 'x' - 32}}},
    {"button on a controller",
     "\xC2\xAC"
     "Jx",
     0,
     1,
     1,
     {{108, 50, 96}, {120, 50, 'x' - 32}}},
    {"wide button",
     "\xC2\xAC"
     "U.",
     0,
     1,
     1,
     {{108, 50, 100}, {122, 50, '.' - 32}}},
    {"unknown button letter is its own frame",
     "\xC2\xAC"
     "(",
     0,
     1,
     1,
     {{108, 50, '('}}},
    {"empty text", "", 1, 1, 0, {}},
};

// Combines the game fixture with a parameter, so each TextCase boots its own game.
class TextTest : public GameTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextTest, QueuesOneImageCommandPerGlyph) {
    const TextCase& c = GetParam();
    Boot();
    // Font image 90 with the advance 8 and line height 10 the cases are worked out from. CLS2D
    // empties the draw list, so only the text's commands are counted.
    app->m_FontImg = 90;
    app->m_ImgSize[270] = 8;
    app->m_ImgSize[271] = 10;
    app->m_Platform = c.platform;
    app->p_CLS2D(0, 0, 0, 1);
    app->p_Text(100, 50, String::FromUtf8(c.utf8), c.alignX, c.alignY);

    // Each queued command takes 15 floats; slot 0 is the image, 1 and 2 the position, and 6 the
    // frame. Empty text must queue nothing at all.
    ASSERT_EQ(app->m_DrawCount, 15 * static_cast<int>(c.glyphs.size()));
    for (size_t i = 0; i < c.glyphs.size(); ++i) {
        const float* r = app->m_DrawList.Data() + 15 * i;
        EXPECT_FLOAT_EQ(r[0], 90) << "glyph " << i;
        EXPECT_NEAR(r[1], c.glyphs[i].x, 1e-3) << "glyph " << i;
        EXPECT_NEAR(r[2], c.glyphs[i].y, 1e-3) << "glyph " << i;
        EXPECT_FLOAT_EQ(r[6], static_cast<float>(c.glyphs[i].frame)) << "glyph " << i;
    }
}

// Test names may hold only letters, digits and underscores, so every other character of a case
// name becomes '_'.
INSTANTIATE_TEST_SUITE_P(Texts, TextTest, ::testing::ValuesIn(kTexts),
                         [](const ::testing::TestParamInfo<TextCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// The two UTF-8 bytes C2 AC decode to one code unit, 172. "Press " fills indices 0 to 5, so the
// sign sits at index 6, K at 7, and the length is 8.
TEST(TextLiteral, TheNotSignBecomesOneCodeUnit172) {
    String s = String::FromUtf8(
        "Press \xC2\xAC"
        "K");
    ASSERT_EQ(s.Length(), 8);
    EXPECT_EQ(s[6], 172);
}

// One p_rstr call: value, width and pad string, with the expected text.
struct RstrCase {
    int value, width;
    const char* pad;
    const char* expected;
};

// Long values keep their last digits (123456 at width 5 gives 23456). Padding goes in front of a
// minus sign, width 0 still yields a pad character, and a two-letter pad adds nothing when the
// number already fills the width.
const RstrCase kRstr[] = {
    {42, 5, "0", "00042"}, {123456, 5, "0", "23456"}, {7, 3, " ", "  7"},
    {5, 0, "x", "x5"},     {-3, 4, "0", "00-3"},      {12, 2, "ab", "12"},
};

// p_rstr is called on a bare c_MyApp without Boot.
TEST(Rstr, RightJustifiesAndKeepsTheLastCharacters) {
    c_MyApp* app = new c_MyApp();
    for (const RstrCase& c : kRstr) {
        EXPECT_EQ(app->p_rstr(c.value, c.width, c.pad).ToUtf8(), c.expected)
            << c.value << " width " << c.width;
    }
}

}  // namespace
