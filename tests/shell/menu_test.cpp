// The main menu: score lists sized to the screen, the carousel's end stops, taps that first
// highlight and then start, a drag that flings and blocks taps, keys and joysticks that start a
// game, the credits openers, the options box freezing the menu, and leaving the program.
// Depends on: shell_fixture.h.
#include "shell_fixture.h"

namespace {

class MenuTest : public ShellTest {
   protected:
    // Highlights the item with the strip at rest on it.
    void RestOn(int item) {
        app->m_MenuSel = item;
        app->m_MenuTarget = app->m_MenuScroll = (1.0f - item) * 88;
        app->m_MenuPending = 0;
        Frames(1);
    }
    // Where the item is drawn now (landscape: across the bottom; portrait: down the middle).
    void ItemAt(int item, float* x, float* y) {
        float along = app->m_MenuScroll + 88.0f * (item - 1);
        if (app->m_Landscape == 1) {
            *x = static_cast<int>((jscrw - 140) * 0.5f) + along;
            *y = jscrh - 96;
        } else {
            *x = static_cast<int>((jscrw - 140) * 0.5f);
            *y = jscrh * 0.6f + along;
        }
    }
    void TapItem(int item) {
        float x, y;
        ItemAt(item, &x, &y);
        PointerDown(x, y);
    }
};

struct ListCase {
    int height;
    std::vector<std::string> best, last;
};

const ListCase kLists[] = {
    {480,
     {"Top10", "900", "890", "880", "870", "860", "850", "840", "830", "820", "810"},
     {"Last10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"}},
    {360, {"Top6", "900", "890", "880", "870", "860", "850"}, {"Last6", "11", "12", "13", "14", "15", "16"}},
    {120, {"Highscore", "900"}, {"Last", "11"}},
};

TEST_F(MenuTest, ScoreListsShowTheRowsThatFit) {
    for (const ListCase& c : kLists) {
        BootMenu(640, c.height);
        for (int k = 0; k < 10; ++k) {
            app->m_HighScores[10 + k] = 900 - 10 * k;  // difficulty 2
            app->m_HighScores[40 + k] = 11 + k;
        }
        RestOn(2);
        Frames(1);  // the lists follow the highlight one frame later
        EXPECT_EQ(TextLines(255, 200, 100), c.best) << c.height;
        EXPECT_EQ(TextLines(200, 255, 100), c.last) << c.height;
    }
}

struct KeyMoveCase {
    int from, key, to;
};

const KeyMoveCase kKeyMoves[] = {
    {1, kKeyUp, 1}, {1, kKeyLeft, 1}, {4, kKeyDown, 4},  {4, kKeyRight, 4},
    {2, kKeyUp, 1}, {3, kKeyDown, 4}, {2, kKeyRight, 3},
};

TEST_F(MenuTest, KeysMoveTheHighlightButStopAtTheEnds) {
    for (const KeyMoveCase& c : kKeyMoves) {
        BootMenu();
        RecordingAudio* audio = RecordAudio();
        RestOn(c.from);
        Press(c.key);
        Frames(60);
        EXPECT_EQ(app->m_MenuSel, c.to) << c.from << " key " << c.key;
        EXPECT_FLOAT_EQ(app->m_MenuTarget, (1.0f - c.to) * 88) << c.from << " key " << c.key;
        EXPECT_EQ(audio->calls.empty(), c.from == c.to) << "a click only when the highlight moves";
        EXPECT_EQ(app->m_Mode, ids::kModeMenu);
    }
}

// A key tapped shorter than one update (pressed and released between two) acts once.
struct TapCase {
    int key, sel, mode;
};

const TapCase kTaps[] = {
    {kKeyRight, 3, ids::kModeMenu}, {kKeyLeft, 1, ids::kModeMenu}, {kKeyEnter, 2, ids::kModeNewGame}};

TEST_F(MenuTest, AKeyTappedBetweenTwoUpdatesActsOnce) {
    for (const TapCase& c : kTaps) {
        BootMenu();
        RestOn(2);
        host->KeyDown(c.key);
        host->KeyUp(c.key);
        Frames(1);
        EXPECT_EQ(app->m_Mode, c.mode) << "key " << c.key;
        EXPECT_EQ(app->m_MenuSel, c.sel) << "key " << c.key;
        if (c.mode != ids::kModeMenu) continue;
        Frames(60);
        EXPECT_EQ(app->m_MenuSel, c.sel) << "key " << c.key;
    }
}

TEST_F(MenuTest, FirstTapHighlightsSecondTapAfterReleaseStarts) {
    BootMenu();
    RestOn(1);
    TapItem(2);
    EXPECT_EQ(app->m_MenuSel, 2);
    Frames(10);  // still held: no start
    EXPECT_EQ(app->m_Mode, ids::kModeMenu);
    PointerUp();
    Frames(60);
    TapItem(2);
    EXPECT_EQ(app->m_Mode, ids::kModeNewGame);
    EXPECT_EQ(app->m_Difficulty, 2);
    EXPECT_EQ(app->m_Platform, 2);
}

TEST_F(MenuTest, StartButtonStartsTheHighlightedDifficulty) {
    BootMenu();
    RestOn(3);
    PointerDown(jscrw - 70, jscrh - 48);
    EXPECT_EQ(app->m_Mode, ids::kModeNewGame);
    EXPECT_EQ(app->m_Difficulty, 3);
}

struct DragCase {
    int w, h;
    float startX, startY, stepX, stepY;  // along the strip
};

const DragCase kDrags[] = {
    {640, 480, 60, 384, 10, 0},   // landscape: the strip runs across
    {480, 640, 110, 100, 0, 10},  // portrait: the strip runs down
};

TEST_F(MenuTest, DragFlingsTheStripAndBlocksTapsUntilRelease) {
    for (const DragCase& c : kDrags) {
        BootMenu(c.w, c.h);
        EXPECT_EQ(app->m_Landscape, c.stepX != 0 ? 1 : 0);
        RestOn(1);
        PointerDown(c.startX, c.startY);
        for (int i = 1; i <= 5; ++i) PointerMove(c.startX + i * c.stepX, c.startY + i * c.stepY);
        EXPECT_EQ(app->m_InputLatch, 2) << c.w;
        EXPECT_GT(app->m_MenuScroll, 10) << c.w;
        // Still held, the pointer goes onto the highlighted item: no game starts.
        float x, y;
        ItemAt(app->m_MenuSel, &x, &y);
        PointerMove(x, y);
        Frames(5);
        EXPECT_EQ(app->m_Mode, ids::kModeMenu) << c.w;
        PointerUp();
        Frames(90);
        TapItem(app->m_MenuSel);
        EXPECT_EQ(app->m_Mode, ids::kModeNewGame) << c.w;
    }
}

struct ChooseCase {
    std::vector<int> joysticks;  // pressing A; none: the keyboard's Enter
    int playJoy, platform;
};

const ChooseCase kChoices[] = {{{}, 0, 0}, {{2}, 2, 1}, {{3, 1}, 1, 1}, {{0}, 0, 1}};

TEST_F(MenuTest, ChoosingByKeyOrJoystickRecordsWhoPlays) {
    for (const ChooseCase& c : kChoices) {
        BootMenu();
        RestOn(2);
        for (int j = 0; j < 4; ++j) host->Joystick(j).present = true;
        for (int j : c.joysticks) host->Joystick(j).buttons[0] = true;  // A
        if (c.joysticks.empty()) host->KeyDown(kKeyEnter);
        Frames(1);
        EXPECT_EQ(app->m_Mode, ids::kModeNewGame) << c.playJoy;
        EXPECT_EQ(app->m_Difficulty, 2);
        EXPECT_EQ(app->m_PlayJoy, c.playJoy);
        EXPECT_EQ(app->m_Platform, c.platform) << c.playJoy;
    }
}

TEST_F(MenuTest, ChoosingTheCogOpensTheOptionsOnTheBackButton) {
    BootMenu();
    RestOn(4);
    app->m_OptSel = 3;
    Press(kKeyEnter);
    EXPECT_EQ(app->m_OptionsOpen, 1);
    EXPECT_EQ(app->m_OptSel, 0);
    EXPECT_EQ(app->m_Mode, ids::kModeMenu);
}

TEST_F(MenuTest, RbAndTheStudioLogoOpenTheCredits) {
    BootMenu();
    Press(kKeyO);
    EXPECT_EQ(app->m_CreditsOpen, 1);

    BootMenu();
    PointerDown(jscrw - 70, 32);
    EXPECT_EQ(app->m_CreditsOpen, 1);
    EXPECT_EQ(app->m_MenuSel, 1);
}

TEST_F(MenuTest, OptionsBoxOpenFreezesTheMenuAndHidesTheLists) {
    BootMenu();
    RestOn(2);
    app->m_OptionsOpen = 1;
    Frames(35);
    Press(kKeyDown);
    Press(kKeyUp);
    Press(kKeyRight);
    float x, y;
    ItemAt(3, &x, &y);
    PointerDown(x, y);
    PointerUp();
    EXPECT_EQ(app->m_MenuSel, 2);
    EXPECT_TRUE(TextLines(255, 200, 100).empty());
    EXPECT_TRUE(TextLines(200, 255, 100).empty());
    for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(Images(95, frame).empty()) << "item " << frame + 1;
}

TEST_F(MenuTest, BackOnTheDesktopEndsTheProgramWithStatusZero) {
    EXPECT_EXIT(
        {
            BootMenu();
            Press(kKeyEscape);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(MenuTest, BackOnOuyaAsksFirst) {
    BootMenu();
    isOuya = 1;
    Press(kKeyEscape);
    EXPECT_EQ(app->m_Mode, ids::kModeQuitConfirm);
}

}  // namespace
