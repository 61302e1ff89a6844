// The credits overlay: the credit lines' shape, the test-card grid flying together, the
// scroller's pace and its wrap before "End", and closing without pressing the menu underneath.
// Depends on: shell_fixture.h.
#include "shell_fixture.h"

#include <cctype>
#include <cmath>
#include <set>

namespace {

class CreditsTest : public ShellTest {
   protected:
    void CreditFrame(int fade) {
        app->m_CreditsFade = fade;
        app->m_DrawCount = 0;
        app->p_CreditBox();
    }
};

TEST_F(CreditsTest, FiftyLinesWithSeparatorsAndEndLast) {
    BootMenu();
    ASSERT_EQ(CreditText.Length(), 50);
    const std::set<int> separators = {5, 11, 24, 37, 48};
    for (int i = 0; i < 50; ++i) {
        std::string line = CreditText[i].ToUtf8();
        EXPECT_EQ(line == "-=-=-", separators.count(i) == 1) << i << ": " << line;
        EXPECT_EQ(line.find("://"), std::string::npos) << line;
        EXPECT_EQ(line.find("www"), std::string::npos) << line;
    }
    EXPECT_EQ(CreditText[0].ToUtf8(), "");
    EXPECT_EQ(CreditText[1].ToUtf8(), "A Game by");
    EXPECT_EQ(CreditText[49].ToUtf8(), "End");
}

// The credits speak to players: who made the game, and no program or file names (they have
// underscores) or a name said twice in a row.
TEST_F(CreditsTest, WordsForPlayers) {
    BootMenu();
    auto words = [](int i) {
        std::string line = CreditText[i].ToUtf8();
        while (!line.empty() && std::ispunct(static_cast<unsigned char>(line.back()))) line.pop_back();
        return line;
    };
    std::string all;
    for (int i = 0; i < CreditText.Length(); ++i) {
        all += words(i) + " ";
        EXPECT_EQ(words(i).find('_'), std::string::npos) << i << ": " << words(i);
        if (i > 0 && !words(i).empty()) {
            EXPECT_NE(words(i), words(i - 1)) << i;
        }
    }
    EXPECT_NE(all.find("the Tumbletop project"), std::string::npos);
}

TEST_F(CreditsTest, GridMeetsOnItsCellsWhenFullyIn) {
    BootMenu();
    CreditFrame(30);
    const float c = 480.0f / 9;  // the larger of 640 / 12 and 480 / 12
    int squares = 0;
    for (const Cmd& r : Commands()) {
        if (r.code != -3717 || std::fabs(r.w - (c + 1)) > 1e-3f) continue;
        // Square (i, j) is centred on (i c, j c): the grid origin is (0, 0) on this screen.
        float i = (r.x + c / 2) / c, j = (r.y + c / 2) / c;
        EXPECT_NEAR(i, std::round(i), 1e-3f);
        EXPECT_NEAR(j, std::round(j), 1e-3f);
        EXPECT_FLOAT_EQ(r.alpha, 1.0f);
        ++squares;
    }
    EXPECT_EQ(squares, 13 * 10);
}

TEST_F(CreditsTest, AtFadeZeroOnlyTheScrollerShows) {
    BootMenu();
    CreditFrame(0);
    bool visibleText = false;
    for (const Cmd& r : Commands()) {
        if (r.code == app->m_FontImg) {
            visibleText |= r.alpha > 0;
        } else {
            EXPECT_FLOAT_EQ(r.alpha, 0) << "code " << r.code;
        }
    }
    EXPECT_TRUE(visibleText);
}

TEST_F(CreditsTest, OuterSquaresFlyInFromFurthest) {
    BootMenu();
    CreditFrame(25);  // s = 5
    float minX = 1e9f;
    for (const Cmd& r : Commands()) {
        if (r.code == -3717 && std::fabs(r.w - (480.0f / 9 + 1)) < 1e-3f) minX = std::min(minX, r.x);
    }
    // Column 0 is 7 cells from the middle (6, lowered by one): 5 x 7 x 7 further out.
    EXPECT_NEAR(minX, -480.0f / 18 - 245, 1e-2f);
}

struct PaceCase {
    bool holdDown;
    int frames, lines;
};

const PaceCase kPaces[] = {{false, 53, 0}, {false, 54, 1}, {false, 150, 2},
                           {true, 8, 0},   {true, 9, 1},   {true, 27, 3}};

TEST_F(CreditsTest, ScrollerPaceAloneAndWithUpOrDownHeld) {
    for (const PaceCase& c : kPaces) {
        BootMenu();
        if (c.holdDown) host->KeyDown(kKeyDown);
        host->RunUpdates(1);  // input sampled; nothing on screen (the overlay is closed)
        for (int i = 0; i < c.frames; ++i) CreditFrame(30);
        EXPECT_EQ(app->m_CreditLine, c.lines) << c.frames << (c.holdDown ? " held" : "");
    }
}

TEST_F(CreditsTest, EndIsNeverShownAndTheListWraps) {
    BootMenu();
    std::set<std::string> seen;
    for (int line = 0; line < 60; ++line) {
        app->m_CreditLine = line;
        app->m_CreditScroll = 0;
        CreditFrame(30);
        for (const std::string& text : TextLines(255, 255, 255)) seen.insert(text);
    }
    EXPECT_EQ(seen.count("End"), 0u);
    EXPECT_EQ(seen.count("AGameby"), 1u);
    EXPECT_EQ(seen.count("-=-=-"), 1u);
}

TEST_F(CreditsTest, ClickClosesWithoutPressingTheMenu) {
    BootMenu();
    app->m_CreditsOpen = 1;
    Frames(31);
    PointerDown(338, 384);  // where the second difficulty sits
    EXPECT_EQ(app->m_CreditsOpen, 0);
    Frames(5);
    PointerUp();
    Frames(40);
    EXPECT_EQ(app->m_MenuSel, 1);
    EXPECT_EQ(app->m_Mode, ids::kModeMenu);
    EXPECT_EQ(app->m_CreditsFade, 0);
}

TEST_F(CreditsTest, RbAOrBClose) {
    for (int key : {static_cast<int>(kKeyO), static_cast<int>(kKeyEnter), static_cast<int>('X')}) {
        BootMenu();
        app->m_CreditsOpen = 1;
        Frames(31);
        Press(key);
        EXPECT_EQ(app->m_CreditsOpen, 0) << key;
    }
}

// Where a drawn glyph's ink lies around the point the text code places it (the font's 16-pixel
// cells are drawn about their middle, letters start at column 5 and are at most 7 wide with a
// one-pixel shadow), and the half width of the dark window in the middle of the test card.
constexpr float kInkLeft = 5 - 8, kInkRight = 5 + 7 + 1 - 8;
constexpr float kWindowHalfWidth = 78;
constexpr int kCardImage = 91;

struct Extent {
    float left, right;
};

TEST_F(CreditsTest, EveryLineFitsTheCardsWindowInEveryClass) {
    for (auto device : {std::pair<int, int>{640, 480}, {800, 600}, {1280, 720}, {1920, 1080}}) {
        BootMenu(device.first, device.second);
        for (int line = 0; line + 1 < CreditText.Length(); ++line) {
            app->m_CreditLine = line;
            app->m_CreditScroll = 0.3f;  // the frame's own step brings it to 0: the line sits in the middle
            CreditFrame(30);
            std::vector<Cmd> card = Images(kCardImage);
            ASSERT_EQ(card.size(), 1u);
            float middle = card[0].x;
            // The middle line's glyphs: the other lines are 16 pixels above or below it.
            Extent ink{1e9f, -1e9f};
            for (const Cmd& c : Commands()) {
                if (c.code != app->m_FontImg || std::fabs(c.y - card[0].y) > 4) continue;
                ink.left = std::min(ink.left, c.x + kInkLeft);
                ink.right = std::max(ink.right, c.x + kInkRight);
            }
            std::string text = CreditText[line].ToUtf8();
            if (ink.left > ink.right) continue;  // a blank line
            EXPECT_GE(ink.left, middle - kWindowHalfWidth) << device.first << " \"" << text << "\"";
            EXPECT_LE(ink.right, middle + kWindowHalfWidth) << device.first << " \"" << text << "\"";
        }
    }
}

}  // namespace
