// The options box: an overlay that slides down over the menu or the paused game, with a back
// cog and a short list of entries (sound option, iCade, fullscreen or windowed, credits), its
// own key and touch latches, and a save of the record when it closes. Also the switch between
// a fullscreen window at the desktop's size and a 640 x 480 window (the entry and F11).
// Depends on: game/myapp.h, game/globals.h (screen size, platform flags, overscan),
// game/shell/shell_ui.h, host/app.h (the host game, which re-creates its window),
// host/display.h (the desktop mode).
//
// Sections: tables | entries | the box | fullscreen switch
#include "game/globals.h"
#include "game/myapp.h"
#include "game/shell/shell_ui.h"
#include "host/app.h"
#include "host/display.h"

using namespace shell;

// ================================================================ tables

namespace {

const int kFullIn = 30;  // fade value of a box that is fully in

enum EntryKind { kSound, kICade, kWindow, kCredits };

// Sound option texts, by option, with the music stream and without it.
const char* const kSoundTexts[] = {"Sound : Off", "Sound : SFX + Music", "Sound : SFX", "Sound : Music"};
const char* const kSoundTextsNoMusic[] = {"Sound : Off", "Sound : On"};

// Options after which the music must stop (effects only, or nothing).
bool SilencesMusic(int option) {
    return option == 0 || option == 2;
}

const int kFireActions[] = {kA, kB, kX, kY, kLB, kRB};
const int kReleaseActions[] = {kUp, kLeft, kRight, kDown, kA, kB, kX, kY, kLB, kRB, kICadeO, kICadeL, kBack};

// White corner marks that show the visible area while the overscan is adjusted on OUYA.
struct Mark {
    float x, y, w, h;  // x and y measured from the right or bottom edge when negative
};
const Mark kCornerMarks[] = {
    {0, 0, 16, 8},   {0, 0, 8, 16},  {0, -8, 16, 8},   {0, -16, 8, 16},
    {-16, 0, 16, 8}, {-8, 0, 8, 16}, {-16, -8, 16, 8}, {-8, -16, 8, 16},
};

bool AnyOf(c_MyApp* app, const int* actions, int count) {
    for (int i = 0; i < count; ++i) {
        if (AnyPad(app, actions[i])) return true;
    }
    return false;
}

bool Fire(c_MyApp* app) {
    return AnyOf(app, kFireActions, sizeof kFireActions / sizeof kFireActions[0]);
}

bool LatchesFree(const c_MyApp* app) {
    return app->m_OptKeyLatch == 0 && app->m_OptTouchLatch == 0;
}

void SetLatches(c_MyApp* app, int value) {
    app->m_OptKeyLatch = value;
    app->m_OptTouchLatch = value;
}

void CloseBox(c_MyApp* app) {
    app->m_OptionsOpen = 0;
    Click(app);
    app->p_Save();
}

}  // namespace

// ================================================================ entries

namespace {

// The entries shown, in order: iCade is not offered on OUYA, the credits not during play.
int ShownEntries(EntryKind* kinds) {
    int n = 0;
    kinds[n++] = kSound;
    if (isOuya == 0) kinds[n++] = kICade;
    kinds[n++] = kWindow;
    return n;
}

String EntryText(c_MyApp* app, EntryKind kind) {
    switch (kind) {
        case kSound: {
            int option = app->m_Settings[kSetSound];
            if (HasMusicStream == 1)
                return option >= 0 && option <= 3 ? String(kSoundTexts[option]) : String();
            return option >= 0 && option <= 1 ? String(kSoundTextsNoMusic[option]) : String();
        }
        case kICade:
            return iCadeControls == 1 ? String("iCade : On") : String("iCade : Off");
        case kWindow:
            return app->m_Fullscreen == 0 ? String("Fullscreen") : String("Windowed");
        case kCredits:
            return String("Credits");
    }
    return String();
}

// An option out of range falls back to off (after its text, so nothing shows that frame).
void RepairSoundOption(c_MyApp* app) {
    int highest = HasMusicStream == 1 ? 3 : 1;
    if (app->m_Settings[kSetSound] > highest) app->m_Settings[kSetSound] = 0;
}

void Activate(c_MyApp* app, EntryKind kind) {
    switch (kind) {
        case kSound: {
            int& option = app->m_Settings[kSetSound];
            if (HasMusicStream == 1) {
                option = (option + 1) % 4;
                if (SilencesMusic(option)) app->p_StopTune();
            } else {
                option = option == 0 ? 1 : 0;
            }
            Click(app);
            break;
        }
        case kICade:
            iCadeControls = 1 - iCadeControls;
            app->p_iCade(iCadeControls);
            Click(app);
            for (int i = 0; i < kControlSlots; ++i) app->m_Controls[i] = 0;
            break;
        case kWindow:
            Click(app);
            app->p_FullscreenFlip();
            break;
        case kCredits:
            break;
    }
}

// One entry's row, text and activation; a touch highlights the row and also activates it, fire
// activates the highlighted row.
void Entry(c_MyApp* app, int k, EntryKind kind, float rowX, float y, float rowW, float textX) {
    bool selected = app->m_OptSel == k;
    app->p_SetCol(0, selected ? 180.0f : 0.0f, selected ? 255.0f : 160.0f, 0.5f);
    bool touched = app->p_Touch(rowX, y - 2, rowW, 24) != 0;
    if (touched) app->m_OptSel = k;
    app->p_SetCol(255, 255, 255, 1.0f);
    app->p_SetSize(2);
    app->p_Text(textX, y, EntryText(app, kind), 0, 0);
    if (kind == kSound) RepairSoundOption(app);

    bool activated = touched || (app->m_OptSel == k && Fire(app));
    if (!activated || !LatchesFree(app)) return;
    if (kind == kCredits) {
        // The credits take over at once: no click, no save.
        app->m_CreditsOpen = 1;
        app->m_OptionsOpen = 0;
        SetLatches(app, 0);
        return;
    }
    SetLatches(app, 1);
    Activate(app, kind);
}

// Draws the entries and returns the number of the last one shown.
int Entries(c_MyApp* app, int f) {
    const float w = jscrw;
    EntryKind kinds[3];
    int n = ShownEntries(kinds);
    float y = (30.0f - f) * 24 + 130;
    for (int k = 1; k <= n; ++k) {
        if (k > 1) y += 40;
        Entry(app, k, kinds[k - 1], 84, y, w - 168, 100);
    }
    if (app->m_Paused != 0) return n;
    y += 50;
    float x = static_cast<float>(static_cast<int>(w - 264));
    Entry(app, n + 1, kCredits, x - 16, y, 180, x);
    return n + 1;
}

}  // namespace

// ================================================================ the box

namespace {

void CornerMarks(c_MyApp* app) {
    for (const Mark& m : kCornerMarks) {
        float x = m.x < 0 ? jscrw + m.x : m.x, y = m.y < 0 ? jscrh + m.y : m.y;
        app->p_Rect(x, y, m.w, m.h);
    }
}

// OUYA only: the overscan track, moved 16 pixels a press with LB and RB.
void OverscanAdjuster(c_MyApp* app, int f) {
    float y = (3.0f * f - 90) * 4 + 92, cx = jscrw * 0.6f;
    app->p_SetCol(255, 255, 255, 1.0f);
    app->p_SetSize(2);
    app->p_Text(cx, y, "L1 <      Overscan      > R1", 1, 1);
    app->p_SetSize(1);
    app->p_SetCol(0, 128, 255, 0.5f);
    app->p_Rect(cx - 128, y - 5, 256, 9);
    app->p_SetCol(255, 255, 0, 0.75f);
    app->p_Rect(cx - 132 + 2.67f * app->m_Settings[kSetOverscan], y - 8, 8, 16);
    if (app->m_OptKeyLatch == 0 && AnyPad(app, kLB)) {
        app->m_Settings[kSetOverscan] -= 16;
        app->m_OptKeyLatch = 1;
    }
    if (app->m_OptKeyLatch == 0 && AnyPad(app, kRB)) {
        app->m_Settings[kSetOverscan] += 16;
        app->m_OptKeyLatch = 1;
    }
    LimitOverscan(app);
}

void BackButton(c_MyApp* app, int f) {
    app->p_SetCol(255, 255, 255, 1.0f);
    app->p_SetSize(app->m_OptSel == 0 ? 2.0f : 1.5f);
    app->m_CogSpin += 0.2f;
    float x = (3.0f * f - 90) * 4 + 100;
    DrawCog(app, x, 60);
    bool pressed = TouchedImage(app, kImgButtons, x, 60) || AnyPad(app, kBack);
    if (pressed && LatchesFree(app)) CloseBox(app);
    app->p_SetSize(2);
    app->p_SetCol(255, 255, 255);
    app->p_Text(x + 76, 60, "<[BACK]", 0, 1);
}

void Keys(c_MyApp* app, int lastEntry) {
    if (app->m_OptKeyLatch != 0) return;
    if (AnyPad(app, kRB) || AnyPad(app, kA) || AnyPad(app, kB)) {
        if (app->m_OptSel == 0) {
            app->m_OptKeyLatch = 1;
            CloseBox(app);
        }
    } else if (AnyPad(app, kUp) || AnyPad(app, kLeft)) {
        if (app->m_OptSel > 0) {
            app->m_OptSel -= 1;
            app->m_OptKeyLatch = 1;
            Click(app);
        }
    } else if (AnyPad(app, kDown) || AnyPad(app, kRight)) {
        if (app->m_OptSel < lastEntry) {
            app->m_OptSel += 1;
            app->m_OptKeyLatch = 1;
            Click(app);
        }
    }
}

}  // namespace

int c_MyApp::p_OptionBox() {
    const int f = m_OptionsFade;
    p_ResetDraw();
    if (isOuya == 1) CornerMarks(this);
    // The screens underneath see no fresh input while the box is up; the box acts only once it
    // is fully in.
    m_KeyDelay = 1;
    m_InputLatch = 1;
    if (f != kFullIn) SetLatches(this, 1);

    p_SetCol(150, 75, 0, 0.85f);
    p_Rect(50, (30.0f - f) * 24, jscrw - 100, jscrh);
    BackButton(this, f);
    if (isOuya == 1) OverscanAdjuster(this, f);
    int lastEntry = Entries(this, f);
    Keys(this, lastEntry);

    if (m_MouseDown == 0) m_OptTouchLatch = 0;
    if (!AnyOf(this, kReleaseActions, sizeof kReleaseActions / sizeof kReleaseActions[0])) m_OptKeyLatch = 0;
    p_ResetDraw();
    return 0;
}

// ================================================================ fullscreen switch

namespace {

struct DesktopSize {
    int width, height;
};

// The desktop's size as the host reads it now; a host that cannot tell gives the size known to
// the framework.
DesktopSize QueryDesktop(KoGame* host) {
    DesktopSize d{ko_app_DeviceWidth(), ko_app_DeviceHeight()};
    if (ko_app__desktopMode) d = {ko_app__desktopMode->m_width, ko_app__desktopMode->m_height};
    KoDisplayMode* mode = host ? host->GetDesktopMode() : nullptr;
    if (mode) d = {mode->width, mode->height};
    return d;
}

}  // namespace

// The window is re-created (a new graphics context, whose textures the images upload again on
// their next draw): fullscreen at the desktop's size, or a 640 x 480 window.
int c_MyApp::p_FullscreenFlip() {
    DesktopSize desktop = QueryDesktop(ko_app__game);
    m_Fullscreen = 1 - m_Fullscreen;
    bool full = m_Fullscreen == 1;
    int width = full ? desktop.width : 640, height = full ? desktop.height : 480;
    // A refused switch leaves the old window: the entry must name the switch still open.
    if (ko_app__game) m_Fullscreen = ko_app__game->SwitchFullscreen(width, height, full) ? 1 : 0;
    return 0;
}
