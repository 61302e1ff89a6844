// The start screen: the warning's texts, colours and layout, and what continues to the
// loader and the menu (a click, or A/B/X/Y on the keyboard or joystick 0 only; a key held, or
// tapped between two updates).
// Depends on: tests/common/game_fixture.h.
#include "tests/common/game_fixture.h"

#include <cstring>
#include <string>

namespace {

class StartScreenTest : public GameTest {};

struct LineCase {
    const char* text;
    float r, g, b;
    float y;
};

const LineCase kLines[] = {
    {"<!> WARNING <!>", 255, 255, 0, 32},
    {"This game contains large", 255, 125, 0, 208},
    {"amounts of randomness.", 255, 125, 0, 228},
    {"There are no 'Levels' to speak of", 0, 125, 255, 258},
    {"and those that appear to be 'Levels'", 0, 125, 255, 278},
    {"may not always be completable.", 0, 125, 255, 298},
    {"This is a sideeffect of having", 125, 255, 125, 328},
    {"a completely random game.", 125, 255, 125, 348},
    {"By continuing, you Agree not to", 255, 125, 125, 378},
    {"complain about how the levels are", 255, 125, 125, 398},
    {"sometimes 'Too Random' and a bit unfair.", 255, 125, 125, 418},
    {"[CONTINUE]", 125, 125, 255, 448},
};

int GlyphCount(const char* text) {
    int n = 0;
    for (const char* p = text; *p; ++p) n += *p != ' ';
    return n;
}

TEST_F(StartScreenTest, WarningTextsInTheirColoursOnBlack) {
    Boot();
    app->m_BackR = 9;
    host->RunUpdates(1);
    EXPECT_EQ(app->m_Mode, ids::kModeStart);
    EXPECT_FLOAT_EQ(app->m_BackR, 0);
    EXPECT_FLOAT_EQ(app->m_BackA, 1);
    int at = 0;
    for (const LineCase& line : kLines) {
        int glyphs = GlyphCount(line.text);
        float size = at == 0 ? 4.0f : 2.0f;
        float firstX = 0, lastX = 0;
        for (int g = 0; g < glyphs; ++g) {
            ASSERT_LT(at, app->m_DrawCount) << line.text;
            const float* r = app->m_DrawList.Data() + at;
            EXPECT_FLOAT_EQ(r[0], 90) << line.text;
            EXPECT_NEAR(r[2], line.y, 1e-3) << line.text;
            EXPECT_FLOAT_EQ(r[4], size) << line.text;
            EXPECT_FLOAT_EQ(r[10], line.r) << line.text;
            EXPECT_FLOAT_EQ(r[11], line.g) << line.text;
            EXPECT_FLOAT_EQ(r[12], line.b) << line.text;
            if (g == 0) firstX = r[1];
            lastX = r[1];
            at += 15;
        }
        // Centred on the middle of the screen, give or take the last glyph's advance.
        EXPECT_LT(firstX, 320) << line.text;
        EXPECT_GT(lastX, 320) << line.text;
    }
    EXPECT_EQ(at, app->m_DrawCount);
}

struct ContinueCase {
    const char* name;
    int key;  // keyboard key held, or 0
    int joy;  // joystick with a button held, or -1
    int button;
    bool click;
    bool continues;
};

const ContinueCase kContinues[] = {
    {"click", 0, -1, 0, true, true},         {"Z key", 'Z', -1, 0, false, true},
    {"Enter", 13, -1, 0, false, true},       {"V key", 'V', -1, 0, false, true},
    {"joystick 0 Y", 0, 0, 3, false, true},  {"joystick 0 B", 0, 0, 1, false, true},
    {"joystick 1 A", 0, 1, 0, false, false}, {"up key", 38, -1, 0, false, false},
    {"LB key", 'B', -1, 0, false, false},    {"nothing", 0, -1, 0, false, false},
};

// Every key case twice: held, and tapped (pressed and released before the update runs).
TEST_F(StartScreenTest, ClickOrButtonArmsTheLoaderAndMovesToTheMenu) {
    for (const ContinueCase& c : kContinues) {
        for (bool tap : {false, true}) {
            if (tap && !c.key) continue;
            std::string name = std::string(c.name) + (tap ? " tapped" : "");
            Boot();
            host->RunUpdates(1);
            if (c.key) host->KeyDown(c.key);
            if (tap) host->KeyUp(c.key);
            if (c.joy >= 0) {
                for (int j = 0; j <= c.joy; ++j) host->Joystick(j).present = true;
                host->Joystick(c.joy).buttons[c.button] = true;
            }
            if (c.click) host->MouseDown(0, 320, 240);
            host->RunUpdates(1);
            if (c.continues) {
                EXPECT_EQ(app->m_Mode, ids::kModeMenu) << name;
                EXPECT_EQ(app->m_LoadStep, 2) << name;  // the first stage ran in the same update
                EXPECT_EQ(app->m_InputLatch, 1) << name;
                EXPECT_EQ(host->UpdateRate(), 60) << name;
                EXPECT_EQ(updateRate, 60) << name;
                EXPECT_FLOAT_EQ(app->m_BackB, 80) << name;  // the loading screen is up
            } else {
                EXPECT_EQ(app->m_Mode, ids::kModeStart) << name;
                EXPECT_EQ(app->m_LoadStep, 0) << name;
                EXPECT_EQ(host->UpdateRate(), 30) << name;
            }
        }
    }
}

}  // namespace
