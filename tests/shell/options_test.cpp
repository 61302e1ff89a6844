// The options box: the entries shown on each platform and during play, moving down from the
// back button, the window entry switching once per press, the sound option's cycle and the
// music, and closing (which saves the record, except through the credits entry).
// Depends on: shell_fixture.h.
#include "shell_fixture.h"

#include <algorithm>

namespace {

// Each case boots the menu again, sets the box's state fields directly and then counts frames; a
// later assertion can only trust what those frames have run.
class OptionsTest : public ShellTest {
   protected:
    // Opens the box straight away with the highlight on `sel`, where 0 is the back button. The 31
    // frames are needed because input is ignored while the box slides in, as
    // NothingActsWhileTheBoxSlidesIn shows.
    void OpenBox(int sel = 0) {
        app->m_OptionsOpen = 1;
        app->m_OptSel = sel;
        Frames(31);  // fully in
    }
    // The entries' texts (white lines other than the back button and the overscan track).
    std::vector<std::string> EntryTexts() const {
        // Expected texts have no spaces, the form in which TextLines returns the lines.
        std::vector<std::string> out;
        for (const std::string& line : TextLines(255, 255, 255)) {
            if (line != "<[BACK]" && line.find("Overscan") == std::string::npos) out.push_back(line);
        }
        return out;
    }
};

struct EntriesCase {
    int ouya, paused;
    std::vector<std::string> entries;
};

// Ouya drops the iCade entry and pausing drops Credits; the other entries keep their order.
const EntriesCase kEntries[] = {
    {0, 0, {"Sound:SFX+Music", "iCade:Off", "Fullscreen", "Credits"}},
    {0, 1, {"Sound:SFX+Music", "iCade:Off", "Fullscreen"}},
    {1, 0, {"Sound:SFX+Music", "Fullscreen", "Credits"}},
};

TEST_F(OptionsTest, DownFromBackReachesSoundAndStopsAtTheLastEntryShown) {
    for (const EntriesCase& c : kEntries) {
        BootMenu();
        isOuya = c.ouya;
        app->m_Paused = c.paused;
        OpenBox();
        EXPECT_EQ(EntryTexts(), c.entries) << "ouya " << c.ouya << " paused " << c.paused;
        Press(kKeyDown);
        EXPECT_EQ(app->m_OptSel, 1);
        // Six presses is more than any entry count here, so the highlight must stop at the last
        // entry. With the back button at 0, in the first case that is index 4.
        for (int i = 0; i < 6; ++i) Press(kKeyDown);
        EXPECT_EQ(app->m_OptSel, static_cast<int>(c.entries.size()));
        for (int i = 0; i < 6; ++i) Press(kKeyUp);
        EXPECT_EQ(app->m_OptSel, 0);
        EXPECT_EQ(app->m_OptionsOpen, 1);
    }
}

TEST_F(OptionsTest, NothingActsWhileTheBoxSlidesIn) {
    BootMenu();
    app->m_OptionsOpen = 1;
    host->KeyDown(kKeyDown);
    Frames(20);
    EXPECT_EQ(app->m_OptSel, 0);
    EXPECT_EQ(app->m_OptionsOpen, 1);
}

// Holding A for ten frames must switch only once. Only a release followed by a new press switches
// back, and the window then comes back at 640 x 480 even though the program booted at 800 x 600.
TEST_F(OptionsTest, HoldingAOnTheWindowEntrySwitchesOnce) {
    BootMenu(800, 600);  // the desktop, as this host reports it
    OpenBox(3);
    host->KeyDown(kKeyEnter);
    Frames(10);
    EXPECT_TRUE(host->Fullscreen());
    EXPECT_EQ(app->m_Fullscreen, 1);
    EXPECT_EQ(host->GetDeviceWidth(), 800);
    EXPECT_EQ(EntryTexts()[2], "Windowed");
    host->KeyUp(kKeyEnter);
    Frames(1);
    host->KeyDown(kKeyEnter);
    Frames(10);
    EXPECT_FALSE(host->Fullscreen());
    EXPECT_EQ(host->GetDeviceWidth(), 640);
    EXPECT_EQ(host->GetDeviceHeight(), 480);
    EXPECT_EQ(EntryTexts()[2], "Fullscreen");
}

TEST_F(OptionsTest, F11SwitchesTheWindowToo) {
    BootMenu(800, 600);
    host->TapKey(122);
    Frames(1);
    EXPECT_TRUE(host->Fullscreen());
    host->TapKey(122);
    Frames(1);
    EXPECT_FALSE(host->Fullscreen());
    EXPECT_EQ(host->GetDeviceWidth(), 640);
}

struct SoundStep {
    int from, to;
    const char* text;
    bool stopsMusic;
};

// The setting steps 1, 2, 3, 0 and back to 1. The music stops only when the new setting leaves it
// out: for example, from 3 a press gives 0, "Sound:Off", a recorded stopmusic call and m_MusicOn
// 0.
const SoundStep kSoundSteps[] = {
    {1, 2, "Sound:SFX", true},
    {2, 3, "Sound:Music", false},
    {3, 0, "Sound:Off", true},
    {0, 1, "Sound:SFX+Music", false},
};

TEST_F(OptionsTest, SoundEntryCyclesAndStopsTheMusicWhenItIsTurnedOff) {
    for (const SoundStep& s : kSoundSteps) {
        BootMenu();
        app->m_Settings[5] = s.from;
        OpenBox(1);
        RecordingAudio* audio = RecordAudio();
        app->m_MusicOn = 1;
        Press(kKeyEnter);
        EXPECT_EQ(app->m_Settings[5], s.to) << s.from;
        EXPECT_EQ(EntryTexts()[0], s.text) << s.from;
        bool stopped = std::find(audio->calls.begin(), audio->calls.end(), "stopmusic") != audio->calls.end();
        EXPECT_EQ(stopped, s.stopsMusic) << s.from;
        EXPECT_EQ(app->m_MusicOn, s.stopsMusic ? 0 : 1) << s.from;
    }
}

// Opening the box turns a setting outside 0 to 3 back to 0.
TEST_F(OptionsTest, AnUnknownSoundOptionFallsBackToOff) {
    BootMenu();
    app->m_Settings[5] = 7;
    OpenBox();
    EXPECT_EQ(app->m_Settings[5], 0);
    EXPECT_EQ(EntryTexts()[0], "Sound:Off");
}

TEST_F(OptionsTest, ICadeEntryTogglesTheControllerMode) {
    BootMenu();
    OpenBox(2);
    Press(kKeyEnter);
    EXPECT_EQ(iCadeControls, 1);
    EXPECT_EQ(EntryTexts()[1], "iCade:On");
    Press(kKeyEnter);  // Enter stays the A button with the iCade on
    EXPECT_EQ(iCadeControls, 0);
    EXPECT_EQ(EntryTexts()[1], "iCade:Off");
}

struct CloseCase {
    const char* how;
    int key;  // pressed with the highlight on `sel`
    int sel;
    bool saved, credits;
};

// The credits entry is index 4 in the unpaused desktop list. It closes the box into the credits
// without writing the record.
const CloseCase kCloses[] = {
    {"back key", kKeyEscape, 2, true, false},
    {"A on the back button", kKeyEnter, 0, true, false},
    {"credits entry", kKeyEnter, 4, false, true},
};

TEST_F(OptionsTest, ClosingSavesTheRecordExceptForTheCredits) {
    for (const CloseCase& c : kCloses) {
        BootMenu();
        // The record is overwritten before each case, so only a save made by closing can give the
        // expected prefix.
        ko_app_SaveState("");
        app->m_Settings[5] = 2;
        OpenBox(c.sel);
        Press(c.key);
        EXPECT_EQ(app->m_OptionsOpen, 0) << c.how;
        EXPECT_EQ(app->m_CreditsOpen, c.credits ? 1 : 0) << c.how;
        std::string state = ko_app_LoadState().ToUtf8();
        // `rfind` at position 0 tests for a prefix. The sixth field, 2, is the sound setting
        // written just above.
        EXPECT_EQ(state.rfind("0|0|0|0|0|2|", 0) == 0, c.saved) << c.how << ": " << state;
        Frames(31);  // slides out
        EXPECT_EQ(app->m_OptionsFade, 0);
        // Once the box has slid out no white text is left, except when the credits have opened,
        // because they draw white lines.
        EXPECT_TRUE(TextLines(255, 255, 255).empty() || c.credits) << c.how;
    }
}

TEST_F(OptionsTest, BackCogTapClosesTheBox) {
    BootMenu();
    OpenBox(1);
    PointerDown(100, 60);
    EXPECT_EQ(app->m_OptionsOpen, 0);
}

}  // namespace
