// The pause panel (sliding in and out, the dimming, the focus that never wraps, quitting into the
// game over, the options cog, the OUYA overscan adjuster) and the OUYA quit confirmation.
// Depends on: shell_fixture.h.
#include "shell_fixture.h"

namespace {

class PauseTest : public ShellTest {
   protected:
    // The game paused as the play screen pauses it, with the panel still parked above.
    void BootPaused() {
        BootMenu();
        Idle();
        app->m_Paused = 1;
        app->m_PauseSel = 1;
        app->m_PauseFocus = 0;
        app->m_PauseY = -64;
    }
    // One frame of the paused play screen: input and the overlays, then the panel.
    void PauseFrame() {
        host->RunUpdates(1);
        app->m_DrawCount = 0;
        app->p_PauseMenu();
    }
    void PausePress(int key) {
        host->KeyDown(key);
        PauseFrame();
        host->KeyUp(key);
        PauseFrame();
    }
    void SlideIn() {
        for (int i = 0; i < 13; ++i) PauseFrame();
    }
};

TEST_F(PauseTest, PanelSlidesInThirteenFramesAndOutToMinus40) {
    BootPaused();
    for (int i = 1; i <= 12; ++i) PauseFrame();
    EXPECT_EQ(app->m_PauseY, 224);
    PauseFrame();
    EXPECT_EQ(app->m_PauseY, 248);
    PauseFrame();
    EXPECT_EQ(app->m_PauseY, 248);
    std::vector<Cmd> dim = Rects(0, 0, 0);
    ASSERT_FALSE(dim.empty());
    EXPECT_FLOAT_EQ(dim[0].alpha, 248.0f / 384.0f);
    EXPECT_FLOAT_EQ(dim[0].w, 640);

    host->KeyDown(kKeyEnter);  // A on resume
    PauseFrame();
    host->KeyUp(kKeyEnter);
    EXPECT_EQ(app->m_PauseSel, -1);
    for (int i = 1; i <= 11; ++i) {
        PauseFrame();
        EXPECT_EQ(app->m_Paused, 1) << "frame " << i;
    }
    PauseFrame();
    EXPECT_EQ(app->m_PauseY, -40);
    EXPECT_EQ(app->m_Paused, 0);
}

struct FocusCase {
    std::vector<int> keys;
    int focus;
};

const FocusCase kFocusMoves[] = {
    {{kKeyLeft, kKeyLeft, kKeyLeft}, -1},
    {{kKeyRight, kKeyRight, kKeyRight}, 1},
    {{kKeyUp}, -1},
    {{kKeyLeft, kKeyDown}, 0},
    {{kKeyRight, kKeyLeft}, 0},
    {{kKeyRight, kKeyDown}, 0},
};

TEST_F(PauseTest, FocusMovesBetweenTheButtonsAndNeverWraps) {
    for (const FocusCase& c : kFocusMoves) {
        BootPaused();
        SlideIn();
        for (int key : c.keys) PausePress(key);
        EXPECT_EQ(app->m_PauseFocus, c.focus) << "after " << c.keys.size() << " keys";
        EXPECT_EQ(app->m_Paused, 1);
        EXPECT_EQ(app->m_GameOver, 0);
    }
}

TEST_F(PauseTest, QuitStartsTheGameOverSequence) {
    for (bool byTap : {false, true}) {
        BootPaused();
        SlideIn();
        if (byTap) {
            host->MouseDown(0, 320 - 140, 248 - 64);  // the quit button, landscape
            PauseFrame();
        } else {
            PausePress(kKeyLeft);
            PausePress(kKeyEnter);
        }
        EXPECT_EQ(app->m_GameOver, 1) << (byTap ? "tap" : "keys");
        EXPECT_EQ(app->m_Paused, 0);
        EXPECT_EQ(app->m_PauseY, -64);
        EXPECT_EQ(app->m_PauseSel, -1);
    }
}

TEST_F(PauseTest, OptionsCogOpensTheBoxWhichTakesTheKeysUntilItIsGone) {
    BootPaused();
    SlideIn();
    PausePress(kKeyRight);
    PausePress(kKeyEnter);
    EXPECT_EQ(app->m_OptionsOpen, 1);
    for (int i = 0; i < 31; ++i) PauseFrame();
    PausePress(kKeyEscape);  // closes the box, not the panel
    EXPECT_EQ(app->m_OptionsOpen, 0);
    EXPECT_EQ(app->m_PauseSel, 1);
    for (int i = 0; i < 31; ++i) PauseFrame();  // the box slides out
    PausePress(kKeyEscape);
    EXPECT_EQ(app->m_PauseSel, -1);
}

struct OverscanCase {
    int ouya, slot, key, after;
};

const OverscanCase kOverscans[] = {
    {0, 32, 'O', 32},  // the desktop has no adjuster
    {1, 96, 'O', 96},  // RB at the widest does nothing
    {1, 1, 'U', 1},    // LB at 1 gives -15, limited to 1
    {1, 32, 'O', 48},
};

TEST_F(PauseTest, OverscanAdjusterOnlyOnOuya) {
    for (const OverscanCase& c : kOverscans) {
        BootPaused();
        SlideIn();
        isOuya = c.ouya;
        app->m_Settings[14] = c.slot;
        PausePress(c.key);
        EXPECT_EQ(app->m_Settings[14], c.after) << c.ouya << " " << c.slot;
        bool track = false;
        for (const std::string& line : TextLines(255, 255, 255))
            track |= line.find("Overscan") != std::string::npos;
        EXPECT_EQ(track, c.ouya == 1);
        if (c.ouya == 1) {
            EXPECT_FLOAT_EQ(overscan, static_cast<float>(c.after));
        }
    }
}

TEST_F(PauseTest, QuitConfirmationReturnsToTheMenuOnA) {
    BootMenu();
    isOuya = 1;
    app->m_Mode = ids::kModeQuitConfirm;
    Frames(1);
    EXPECT_EQ(Images(91).size(), 1u);
    EXPECT_FLOAT_EQ(app->m_BackA, -1.0f);
    Press(kKeyEnter);
    EXPECT_EQ(app->m_Mode, ids::kModeMenu);
}

TEST_F(PauseTest, QuitConfirmationEndsOnBEvenWithA) {
    EXPECT_EXIT(
        {
            BootMenu();
            isOuya = 1;
            app->m_Mode = ids::kModeQuitConfirm;
            Frames(1);
            host->KeyDown(kKeyEnter);
            host->KeyDown('X');  // B
            Frames(1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
