// The pause menu (a panel that slides down over the play screen with quit, resume and options
// buttons, and on OUYA an overscan adjuster) and the quit confirmation that the menu opens on
// OUYA instead of leaving at once.
// Depends on: game/myapp.h, game/globals.h (screen size, platform flags, overscan),
// game/shell/shell_ui.h, host/app.h (end of program).
//
// Sections: pause panel | pause buttons | quit confirmation
#include <cmath>

#include "game/globals.h"
#include "game/myapp.h"
#include "game/shell/shell_ui.h"
#include "host/app.h"

using namespace shell;

// ================================================================ pause panel

namespace {

const int kPanelStep = 24;
const int kPanelParked = -64;  // where the panel waits after a quit
const int kRingFrame = 6;
const int kResumeFrame = 3;
const int kQuitFrame = 1;

enum Focus { kFocusQuit = -1, kFocusResume = 0, kFocusOptions = 1 };

void Confirm(c_MyApp* app, float rate, float volume) {
    app->p_PlaySFX(kSfxConfirm, rate, volume, 0.0f);
}

struct Rgba {
    float r, g, b, a;
    float x, y, w, h;  // rectangle relative to (W/2, Y)
};

// The panel: a yellow bar, the orange body and a blue bar, by orientation.
const Rgba kLandscapePanel[] = {
    {255, 255, 10, 0.6f, -128, -64, 256, 8},
    {255, 150, 10, 0.7f, -140, -52, 280, 104},
    {10, 150, 255, 0.6f, -128, 56, 256, 8},
};
const Rgba kPortraitPanel[] = {
    {255, 255, 10, 0.6f, -96, -92, 192, 8},
    {255, 150, 10, 0.7f, -128, -80, 256, 160},
    {10, 150, 255, 0.6f, -96, 84, 192, 8},
};

void Dim(c_MyApp* app) {
    app->p_SetSize(1);
    app->p_SetRot(0);
    app->m_Blend = 1;
    app->p_SetCol(0, 0, 0, std::fabs(static_cast<float>(app->m_PauseY)) / (jscrh * 0.8f));
    app->p_Rect(0, 0, jscrw, jscrh);
}

// Slides in 24 pixels a frame until it is at least half-way down; slides out the same way and
// lets play resume once it is out of sight.
void Move(c_MyApp* app) {
    int& y = app->m_PauseY;
    if (app->m_PauseSel == 1 && y < jscrh * 0.5f) y += kPanelStep;
    if (app->m_PauseSel == -1) {
        if (y < -63) {
            app->m_Paused = 0;
        } else {
            y -= kPanelStep;
            if (y < -32) app->m_Paused = 0;
        }
    }
}

void DrawPanel(c_MyApp* app) {
    app->p_ResetDraw();
    const Rgba* parts = app->m_Landscape == 1 ? kLandscapePanel : kPortraitPanel;
    float cx = jscrw / 2, y = static_cast<float>(app->m_PauseY);
    for (int i = 0; i < 3; ++i) {
        const Rgba& p = parts[i];
        app->p_SetCol(p.r, p.g, p.b, p.a);
        app->p_Rect(cx + p.x, y + p.y, p.w, p.h);
    }
}

// OUYA only: a tap on the track snaps a wide margin to none and a narrow one to the widest;
// LB and RB move it by 16.
void OverscanAdjuster(c_MyApp* app) {
    float cx = jscrw / 2, y = static_cast<float>(app->m_PauseY);
    int& slot = app->m_Settings[kSetOverscan];
    app->p_SetCol(255, 255, 255, 1.0f);
    app->p_SetSize(2);
    app->p_Text(cx, y - 150, "L1 <      Overscan      > R1", 1, 1);
    app->p_SetSize(1);
    app->p_SetCol(0, 128, 255, 0.5f);
    app->p_Rect(cx - 128, y - 154, 256, 9);
    app->p_SetCol(255, 255, 0, 0.75f);
    app->p_Rect(cx - 132 + 2.67f * slot, y - 158, 8, 16);
    if (app->p_MouseIn_Centered(cx, y - 158, 256, 16) != 0 && app->m_InputLatch == 0) {
        app->m_InputLatch = 1;
        Confirm(app, 1.0f, 1.0f);
        if (overscan > 1.0f) slot = 1;
        if (overscan < 32) slot = 96;
    }
    if (app->m_KeyDelay == 0 && AnyPad(app, kLB) && slot > 0) {
        slot -= 16;
        app->m_KeyDelay = 1;
    }
    if (app->m_KeyDelay == 0 && AnyPad(app, kRB) && slot < 96) {
        slot += 16;
        app->m_KeyDelay = 1;
    }
    LimitOverscan(app);
}

}  // namespace

// ================================================================ pause buttons

namespace {

void Resume(c_MyApp* app) {
    app->m_PauseSel = -1;
    app->m_InputLatch = 1;
    Confirm(app, 1.0f, 0.5f);
}

// Quitting hands over to the game-over sequence at once; the panel is parked above the screen.
void Quit(c_MyApp* app) {
    app->m_Paused = 0;
    app->m_PauseSel = -1;
    app->m_PauseY = kPanelParked;
    app->m_GameOver = 1;
    app->m_InputLatch = 1;
    Confirm(app, 0.5f, 0.5f);
}

void OpenOptions(c_MyApp* app) {
    app->m_OptionsOpen = 1;
    app->m_KeyDelay = 1;
    Confirm(app, 1.0f, 0.5f);
}

void Ring(c_MyApp* app, float x, float y) {
    app->p_SetSize(2.5f);
    app->p_SetCol(255, 255, 100);
    app->p_DrawImg(kImgIcons, x, y, kRingFrame);
}

void MoveFocus(c_MyApp* app, int focus, float rate) {
    app->m_PauseFocus = focus;
    app->m_KeyDelay = 1;
    Confirm(app, rate, 0.5f);
}

struct SideButtons {
    float quitX, optionsX, y;
};

SideButtons SideButtonPlaces(const c_MyApp* app) {
    float cx = jscrw / 2, y = static_cast<float>(app->m_PauseY);
    if (app->m_Landscape == 1) {
        return {static_cast<float>(static_cast<int>(cx - 140)), cx + 140, y - 64};
    }
    return {static_cast<float>(static_cast<int>(cx - 96)), cx + 96, y - 96};
}

void ResumeButton(c_MyApp* app) {
    float cx = jscrw / 2, y = static_cast<float>(app->m_PauseY);
    app->p_SetSize(2);
    app->p_SetCol(50, 50, 250, 1.0f);
    if (app->p_Button(cx, y, kResumeFrame) != 0 && app->m_InputLatch == 0) Resume(app);
    if (app->m_PauseFocus != kFocusResume) return;
    Ring(app, cx, y);
    if (app->m_KeyDelay != 0) return;
    if (AnyPad(app, kA)) {
        Resume(app);
        app->m_KeyDelay = 1;
    }
    if (app->m_KeyDelay == 0 && (AnyPad(app, kLeft) || AnyPad(app, kUp))) MoveFocus(app, kFocusQuit, 0.8f);
    if (app->m_KeyDelay == 0 && AnyPad(app, kRight)) MoveFocus(app, kFocusOptions, 1.2f);
}

void QuitButton(c_MyApp* app, const SideButtons& at) {
    app->p_SetSize(2);
    app->p_SetCol(255, 50, 50, 1.0f);
    app->p_DrawImg(kImgIcons, at.quitX, at.y, kQuitFrame);
    if (TouchedImage(app, kImgIcons, at.quitX, at.y) && app->m_InputLatch == 0) Quit(app);
    if (app->m_PauseFocus != kFocusQuit) return;
    Ring(app, at.quitX, at.y);
    if (app->m_KeyDelay != 0) return;
    if (AnyPad(app, kA)) {
        Quit(app);
        app->m_KeyDelay = 1;
    }
    if (app->m_KeyDelay == 0 && (AnyPad(app, kRight) || AnyPad(app, kDown)))
        MoveFocus(app, kFocusResume, 0.8f);
}

void OptionsButton(c_MyApp* app, const SideButtons& at) {
    app->p_SetSize(1);
    app->p_SetCol(255, 255, 255, 1.0f);
    if (app->m_OptionsOpen == 0) app->m_CogSpin += 0.2f;
    DrawCog(app, at.optionsX, at.y);
    if (TouchedImage(app, kImgButtons, at.optionsX, at.y) && app->m_InputLatch == 0) {
        app->m_OptionsOpen = 1;
        app->m_InputLatch = 1;
        Click(app);
    }
    if (app->m_PauseFocus != kFocusOptions) return;
    Ring(app, at.optionsX, at.y);
    if (app->m_KeyDelay != 0) return;
    if (AnyPad(app, kA)) OpenOptions(app);
    if (app->m_KeyDelay == 0 && (AnyPad(app, kLeft) || AnyPad(app, kDown)))
        MoveFocus(app, kFocusResume, 0.8f);
}

}  // namespace

int c_MyApp::p_PauseMenu() {
    Dim(this);
    Move(this);
    DrawPanel(this);
    if (isOuya == 1) OverscanAdjuster(this);
    SideButtons at = SideButtonPlaces(this);
    ResumeButton(this);
    QuitButton(this, at);
    OptionsButton(this, at);
    if (m_KeyDelay == 0 && AnyPad(this, kBack)) {
        m_KeyDelay = 1;
        m_PauseSel = -1;
        Confirm(this, 1.0f, 0.5f);
    }
    return 0;
}

// ================================================================ quit confirmation

namespace {

struct QuitLine {
    const char* text;  // UTF-8; the character 172 before a letter draws that controller button
    float size;
    int step;  // added to y after the line
};

const QuitLine kQuitLines[] = {
    {"It looks like you're", 3, 32},    {"trying to QUIT!", 3, 36},
    {"Are you absolutely sure", 2, 20}, {"you want to quit the game?", 2, 28},
    {"Isn't this fun?", 2, 38},         {"It'll be a shame to see you go.", 2, 38},
    {"Press \xC2\xACK to Quit", 2, 20}, {"or \xC2\xACJ to return to the fun!", 2, 20},
};

}  // namespace

int c_MyApp::p_OuyaQuit() {
    // The test-card circle alone, on a backdrop cleared with a negative alpha.
    p_CLS2D(180, 180, 180, -1.0f);
    p_SetSize(3);
    p_DrawImg(kImgTestcard, jscrw / 2, jscrh / 2, 0);

    float x = static_cast<float>(static_cast<int>(jscrw * 0.65f));
    int y = static_cast<int>(jscrh * 0.3f);
    p_SetCol(255, 255, 255, 1.0f);
    for (const QuitLine& line : kQuitLines) {
        p_SetSize(line.size);
        p_Text(x, static_cast<float>(y), String::FromUtf8(line.text), 1, 1);
        y += line.step;
    }

    if (m_InputLatch != 0 || m_KeyDelay != 0) return 0;
    if (AnyPad(this, kA)) {
        m_Mode = kModeMenu;
        m_KeyDelay = 1;
        m_InputLatch = 1;
    }
    if (AnyPad(this, kB) || AnyPad(this, kX) || AnyPad(this, kBack)) ko_app_EndApp();
    return 0;
}
