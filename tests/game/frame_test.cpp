// The per-update frame: creation defaults and resolution classes, suspend and resume, pointer
// and finger sampling, function keys, the end of the program, and the screen dispatch.
// Depends on: tests/common/game_fixture.h.
#include "tests/common/game_fixture.h"

namespace {

// FrameTest adds nothing to GameTest, so every test gets its own scratch directory and must call
// Boot itself before touching host or app.
class FrameTest : public GameTest {};

// Boot uses the default 640x480 size; the creation rate must show up both on the host and in the
// global updateRate, and both must be 30.
TEST_F(FrameTest, CreationEntersTheStartScreenAtRate30) {
    Boot();
    EXPECT_EQ(app->m_Mode, ids::kModeStart);
    EXPECT_EQ(host->UpdateRate(), 30);
    EXPECT_EQ(updateRate, 30);
    EXPECT_EQ(app->m_Difficulty, 2);
    EXPECT_EQ(app->m_MenuY, -32);
    EXPECT_EQ(app->m_PauseSel, -1);
    EXPECT_EQ(app->m_PauseY, -64);
    EXPECT_EQ(app->m_Settings[5], 1);
    EXPECT_EQ(app->m_SfxMap[32], 32);
    EXPECT_EQ(app->m_FontImg, 90);
    EXPECT_EQ(app->m_ImgSize[270], 7);
    EXPECT_EQ(app->m_ImgSize[271], 10);
}

// These are the first three draws after boot, and the final seed pins the generator's state after
// exactly those three, so any extra draw made during creation would shift every value here.
TEST_F(FrameTest, RandomGeneratorStartsFromSeed1234) {
    Boot();
    EXPECT_EQ(ko_random_Seed, 1234);
    const float draws[] = {0.7143076658248901f, 0.2070130705833435f, 0.7495418190956116f};
    for (float d : draws) EXPECT_FLOAT_EQ(ko_random_Rnd(), d);
    EXPECT_EQ(static_cast<unsigned>(ko_random_Seed), 3219257635u);
}

// One device size and the resolution multiplier and its inverse expected for it.
struct ClassCase {
    int w, h, resMul;
    float resInv;
};

// Each boundary is tested on both sides and in both orientations: 630 keeps 1, while 631 in either
// width or height gives 2; 1230 still gives 2, while 1231 in either dimension gives 4.
const ClassCase kClasses[] = {
    {630, 630, 1, 1.0f},   {631, 480, 2, 0.5f},   {480, 631, 2, 0.5f},
    {1230, 1230, 2, 0.5f}, {1231, 700, 4, 0.25f}, {700, 1231, 4, 0.25f},
};

// Boot runs again for each case, making a new host and application object each time while the
// earlier host stays alive in the fixture's list.
TEST_F(FrameTest, ResolutionClassFollowsTheDeviceSize) {
    for (const ClassCase& c : kClasses) {
        Boot(c.w, c.h);
        EXPECT_EQ(app->m_ResMul, c.resMul) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(app->m_ResInv, c.resInv) << c.w << "x" << c.h;
        EXPECT_EQ(app->m_DevW, c.w);
    }
}

// The mode at the moment of suspending, and the pause flag, selection and panel offset expected
// after resuming.
struct SuspendCase {
    int mode;
    int paused, pauseSel, pauseY;
};

// Menu and start end with all three values at 0, unlike their creation defaults of -1 and -64;
// play and new game end paused with selection 1 and offset 240.
const SuspendCase kSuspends[] = {
    {ids::kModeMenu, 0, 0, 0},
    {ids::kModeStart, 0, 0, 0},
    {ids::kModePlay, 1, 1, 240},
    {ids::kModeNewGame, 1, 1, 240},
};

// Suspending drops the host to 5 updates a second and clears m_Controls[3]; resuming sets 60, not
// the creation rate of 30.
TEST_F(FrameTest, LeavingTheWindowDuringPlayPausesTheGame) {
    for (const SuspendCase& c : kSuspends) {
        Boot();
        app->m_Mode = c.mode;
        app->m_Controls[3] = 2;
        host->SuspendGame();
        EXPECT_EQ(host->UpdateRate(), 5);
        EXPECT_EQ(app->m_Controls[3], 0);
        host->ResumeGame();
        EXPECT_EQ(host->UpdateRate(), 60);
        EXPECT_EQ(app->m_Paused, c.paused) << "mode " << c.mode;
        EXPECT_EQ(app->m_PauseSel, c.pauseSel) << "mode " << c.mode;
        EXPECT_EQ(app->m_PauseY, c.pauseY) << "mode " << c.mode;
    }
}

// At 1280x960 the scale is 2, so host coordinates are halved: 100 becomes 50 and 300 becomes 150.
// On the press frame the previous position equals the current one (150,100); after the move to 320
// the position reads 160, the previous x stays 150 and the hit flag lasts only that one update.
TEST_F(FrameTest, AFreshPressHasNoPointerMovement) {
    Boot(1280, 960);  // scale 2
    Idle();
    host->RunRenders(1);
    host->MouseMove(100, 100);
    host->RunUpdates(1);
    EXPECT_EQ(app->m_MouseX, 50);
    host->MouseDown(0, 300, 200);
    host->RunUpdates(1);
    EXPECT_EQ(app->m_MouseX, 150);
    EXPECT_EQ(app->m_MousePrevX, 150);
    EXPECT_EQ(app->m_MousePrevY, 100);
    EXPECT_EQ(app->m_MouseDown, 1);
    EXPECT_EQ(app->m_MouseHit, 1);
    host->MouseMove(320, 200);
    host->RunUpdates(1);
    EXPECT_EQ(app->m_MousePrevX, 150);
    EXPECT_EQ(app->m_MouseX, 160);
    EXPECT_EQ(app->m_MouseHit, 0);
}

// A finger that is down also sets m_MouseDown; finger 3, never touched, and finger 2 after lifting
// both read -3717 in each coordinate.
TEST_F(FrameTest, FingersThatAreUpReportTheOmittedCoordinate) {
    Boot();
    Idle();
    host->RunRenders(1);
    host->TouchDown(2, 30, 40);
    host->RunUpdates(1);
    EXPECT_EQ(app->m_TouchDown[2], 1);
    EXPECT_EQ(app->m_TouchX[2], 30);
    EXPECT_EQ(app->m_TouchY[2], 40);
    EXPECT_EQ(app->m_MouseDown, 1);
    EXPECT_EQ(app->m_TouchX[3], -3717);
    EXPECT_EQ(app->m_TouchY[3], -3717);
    host->TouchUp(2, 30, 40);
    host->RunUpdates(1);
    EXPECT_EQ(app->m_TouchX[2], -3717);
    EXPECT_EQ(app->m_MouseDown, 0);
}

// TapKey presses and releases before the update, so each tap toggles once; an update with no tap
// leaves the panel hidden. Two taps before one update toggle the panel back and set DebugMode, a
// global that is reset so later tests start at 0.
TEST_F(FrameTest, F2TogglesTheScorePanelAndF1TheDebugLine) {
    Boot();
    Idle();
    host->TapKey(113);
    host->RunUpdates(1);
    EXPECT_EQ(app->m_HudHidden, 1);
    host->RunUpdates(1);
    EXPECT_EQ(app->m_HudHidden, 1);
    host->TapKey(113);
    host->TapKey(112);
    host->RunUpdates(1);
    EXPECT_EQ(app->m_HudHidden, 0);
    EXPECT_EQ(DebugMode, 1);
    DebugMode = 0;
}

// While a key is held the delay stays at 20 rather than counting down; with nothing held it drops
// to 0 in a single update.
TEST_F(FrameTest, ReleasingEveryControlEndsTheKeyDelay) {
    Boot();
    Idle();
    app->m_KeyDelay = 20;
    host->KeyDown('Z');
    host->RunUpdates(1);
    EXPECT_EQ(app->m_KeyDelay, 20);
    host->KeyUp('Z');
    host->RunUpdates(1);
    EXPECT_EQ(app->m_KeyDelay, 0);
}

// Key 27 on the menu closes both overlays in one update and leaves a key delay of 1 and the input
// latch set.
TEST_F(FrameTest, BackOnTheMenuClosesCreditsAndBadges) {
    Boot();
    app->m_Mode = ids::kModeMenu;
    app->m_CreditsOpen = 1;
    app->m_BadgesOpen = 1;
    host->KeyDown(27);
    host->RunUpdates(1);
    EXPECT_EQ(app->m_CreditsOpen, 0);
    EXPECT_EQ(app->m_BadgesOpen, 0);
    EXPECT_EQ(app->m_KeyDelay, 1);
    EXPECT_EQ(app->m_InputLatch, 1);
}

// The fade grows by one per update and is capped at 30, so 35 updates end at 30; closing steps it
// back by one to 29.
TEST_F(FrameTest, OverlayFadesStepTowardsTheirTarget) {
    Boot();
    Idle();
    app->m_CreditsOpen = 1;
    host->RunUpdates(35);
    EXPECT_EQ(app->m_CreditsFade, 30);
    app->m_CreditsOpen = 0;
    host->RunUpdates(1);
    EXPECT_EQ(app->m_CreditsFade, 29);
}

// Audio is recorded only from here on, so the first recorded call comes from this update's
// handling of kModeBackToMenu.
TEST_F(FrameTest, ReturnToMenuPlaysTheStingAndGoesToTheMenu) {
    Boot();
    RecordingAudio* audio = RecordAudio();
    app->m_Mode = ids::kModeBackToMenu;
    host->RunUpdates(1);
    EXPECT_EQ(app->m_Mode, ids::kModeMenu);
    ASSERT_FALSE(audio->calls.empty());
    EXPECT_EQ(audio->calls[0], "stop 1");
}

// While m_LoadStep is nonzero, each update advances the loader by one step (3 to 4) and the click
// never reaches the start screen.
TEST_F(FrameTest, NoScreenRunsWhileTheLoaderDoes) {
    Boot();
    app->m_LoadStep = 3;
    host->MouseDown(0, 10, 10);
    host->RunUpdates(1);
    EXPECT_EQ(app->m_Mode, ids::kModeStart);  // the start screen did not see the click
    EXPECT_EQ(app->m_LoadStep, 4);
}

using FrameDeathTest = FrameTest;

// The threadsafe style re-runs the test binary for each death check; exit(7) after the update
// means status 0 can only come from the game ending the process during that update.
TEST_F(FrameDeathTest, F3AndTheCloseButtonEndTheProgramWithStatus0) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Boot();
            host->TapKey(114);
            host->RunUpdates(1);
            exit(7);
        },
        ::testing::ExitedWithCode(0), "");
    // The same check for a close request coming from the host window.
    EXPECT_EXIT(
        {
            Boot();
            host->RequestClose();
            host->RunUpdates(1);
            exit(7);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
