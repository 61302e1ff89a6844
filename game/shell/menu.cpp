// The main menu: title art, the score panel of the highlighted difficulty (best and last
// scores, as many rows as fit), and a carousel strip of four items (three difficulties and the
// options cog) that runs down the screen in portrait and across it in landscape. Items are
// chosen by keys, joysticks, taps (a first tap highlights, a second one starts) or a drag and
// fling; the studio logo button and RB open the credits; back leaves the program.
// Depends on: game/myapp.h, game/globals.h (screen size, platform flags), game/shell/shell_ui.h,
// host/app.h (end of program), input/input_device.h (the Escape key on OUYA).
//
// Sections: tables | screen, panel and lists | strip items | keys, credits and drag
#include <cmath>

#include "game/globals.h"
#include "game/myapp.h"
#include "game/shell/shell_ui.h"
#include "host/app.h"
#include "input/input_device.h"

using namespace shell;

// ================================================================ tables

namespace {

const int kItems = 4;  // 1..3 difficulties, 4 the options cog
const int kCogItem = 4;
const float kSpacing = 88;
const float kPanelWidth = 140;
const int kMaxRows = 10;
const int kScoreWidth = 8;  // characters of a right-aligned score line
const int kKeyEscape = 27;

// Actions that choose the highlighted item (Y only off OUYA, where it pauses).
const int kChooseActions[] = {kA, kB, kX, kY, kICadeO, kICadeL};

struct ScoreList {
    int offset;  // added to the difficulty's base entry
    float r, g, b;
    const char* title;     // followed by the number of rows
    const char* oneTitle;  // when a single row fits
};

const ScoreList kScoreLists[] = {
    {0, 255, 200, 100, "Top ", "Highscore"},
    {30, 200, 255, 100, "Last ", "Last"},
};

bool ChooseAction(int action) {
    return action != kY || isOuya == 0;
}

}  // namespace

// ================================================================ screen, panel and lists

namespace {

float PanelX(const c_MyApp* app) {
    return jscrw - kPanelWidth - 4.0f * app->m_MenuY;
}

void DrawTitle(c_MyApp* app) {
    app->p_SetSize(3.5f);
    app->p_DrawImg(kImgMenuArt, jscrw * 0.5f, jscrh * 0.5f + 16.0f * app->m_MenuY, 0);
    app->p_SetSize(1.5f);
    app->p_Alpha(1.0f);
    app->p_DrawImg(kImgLogo, jscrw * 0.4f, 96.0f + 12.0f * app->m_MenuY, 0);
}

void DrawPanel(c_MyApp* app) {
    app->p_SetCol(0, 0, 0, 0.4f);
    app->p_Rect(PanelX(app), 0, kPanelWidth, jscrh);
    app->m_Blend = 1;
    app->p_SetRot(0);
}

// Rows that fit in the lower half less 90 pixels at the list's line height, 1 to 10.
int ListRows(const c_MyApp* app) {
    int lineHeight = static_cast<int>(app->m_ImgSize[3 * app->m_FontImg + 1] * 1.5f);
    int room = static_cast<int>(jscrh - 90 - jscrh * 0.5f);
    int rows = lineHeight > 0 ? room / lineHeight : kMaxRows;
    if (rows < 1) rows = 1;
    if (rows > kMaxRows) rows = kMaxRows;
    return rows;
}

// The list's title and its rows, separated by the text's line break (backslash, n).
String ListText(c_MyApp* app, const ScoreList& list, int base) {
    String text = app->m_ListRows == 1 ? String(list.oneTitle) : String(list.title) + String(app->m_ListRows);
    for (int k = 0; k < app->m_ListRows; ++k) {
        text += String("\\n") + app->p_rstr(app->m_HighScores[base + k], kScoreWidth, String(" "));
    }
    return text;
}

void DrawScoreLists(c_MyApp* app) {
    int base = 10 * (app->m_Difficulty - 1);
    if (base < 0 || base > 20) base = 0;  // the difficulty is corrected later in this frame
    app->m_ListRows = ListRows(app);
    const float ys[] = {60, jscrh * 0.5f + 20};
    bool show = !OverlayOpen(app) && app->m_MenuSel < kCogItem;
    for (int l = 0; l < 2; ++l) {
        const ScoreList& list = kScoreLists[l];
        app->p_SetCol(list.r, list.g, list.b, 1.0f);
        app->p_SetSize(1.5f);
        String text = ListText(app, list, base + list.offset);
        if (show) app->p_Text(PanelX(app) + 20, ys[l], text, 0, 0);
    }
}

void ApplyHighlightRules(c_MyApp* app) {
    if (app->m_MenuSel >= 1 && app->m_MenuSel <= 3) {
        app->m_Difficulty = app->m_MenuSel;
    } else if (app->m_MenuSel == kCogItem) {
        app->m_CogSpin += 0.5f;
    } else {
        app->m_MenuSel = 1;
        app->m_Difficulty = 1;
    }
}

void MoveStrip(c_MyApp* app) {
    if (app->m_MouseDown == 0) app->m_MenuDrag = 0;
    app->m_MenuTarget += app->m_MenuVel;
    app->m_MenuScroll -= (app->m_MenuScroll - app->m_MenuTarget) * 0.125f;
    if (app->m_MenuVel != 0) {
        app->m_MenuVel *= 0.2f;
        if (std::fabs(app->m_MenuVel) < 3) app->m_MenuVel = 0;
    }
}

}  // namespace

// ================================================================ strip items

namespace {

struct StripLayout {
    bool landscape;
    float centreX, centreY;
};

StripLayout Layout(const c_MyApp* app) {
    StripLayout l;
    l.landscape = app->m_Landscape == 1;
    l.centreX = static_cast<float>(static_cast<int>((jscrw - kPanelWidth) * 0.5f));
    l.centreY = l.landscape ? jscrh - 96 : jscrh * 0.6f;
    return l;
}

void ItemPosition(const c_MyApp* app, const StripLayout& l, int item, float* x, float* y) {
    float along = kSpacing * (item - 1);
    if (l.landscape) {
        *x = static_cast<float>(static_cast<int>(l.centreX + app->m_MenuScroll + along));
        *y = static_cast<float>(static_cast<int>(jscrh - 96));
    } else {
        *x = l.centreX;
        *y = static_cast<float>(static_cast<int>(app->m_MenuScroll + jscrh * 0.6f + along));
    }
}

// The first item may not run past three quarters of the strip, nor the cog before its start.
void ApplyEndStops(c_MyApp* app, const StripLayout& l, int item, float x, float y) {
    if (item == 1 && (l.landscape ? x > (jscrw - kPanelWidth) * 0.75f : y > jscrh * 0.75f)) {
        app->m_MenuSel = 1;
        app->m_MenuTarget -= 8;
    }
    if (item == kCogItem && (l.landscape ? x < jscrw * 0.25f : y < jscrh * 0.45f)) {
        app->m_MenuSel = kCogItem;
        app->m_MenuTarget += 8;
    }
}

void HighlightItem(c_MyApp* app, int item) {
    app->m_MenuSel = item;
    app->m_MenuTarget = (1 - item) * kSpacing;
    app->m_MenuVel = 0;
    app->m_MenuDrag = 0;
    app->m_MenuPending = item;
}

void StartGame(c_MyApp* app, int difficulty) {
    app->m_Difficulty = difficulty;
    app->m_Mode = kModeNewGame;
    app->m_InputLatch = 1;
    app->m_KeyDelay = 1;
    app->p_PlaySFX(kSfxConfirm, 1.0f, 1.0f, 0.0f);
}

void OpenOptions(c_MyApp* app) {
    app->m_InputLatch = 1;
    app->m_KeyDelay = 1;
    app->p_PlaySFX(kSfxConfirm, 1.0f, 1.0f, 0.0f);
    app->m_OptionsOpen = 1;
    app->m_OptSel = 0;
}

// The start button sits under the score panel while a difficulty is highlighted.
bool StartButton(c_MyApp* app) {
    app->p_SetSize(3.0f, 2.5f);
    app->p_SetCol(100, 255, 100, 0.3f);
    bool pressed = app->p_Button(jscrw - 70, jscrh - 48 - 4.0f * app->m_MenuY, 3) != 0;
    app->p_SetSize(1);
    app->p_SetCol(255, 255, 255, 1.0f);
    return pressed;
}

void DrawItems(c_MyApp* app) {
    // The buttons keep their own colours: the score lists' tint is not carried over to them.
    app->p_SetCol(255, 255, 255);
    StripLayout l = Layout(app);
    int nearest = 0;
    float best = 1024;
    bool startDrawn = false;
    for (int i = 1; i <= kItems; ++i) {
        float x, y;
        ItemPosition(app, l, i, &x, &y);
        ApplyEndStops(app, l, i, x, y);

        app->p_SetSize(i == app->m_MenuSel ? 1.75f : 1.0f);
        float d = std::sqrt((x - l.centreX) * (x - l.centreX) + (y - l.centreY) * (y - l.centreY));
        if (d < best) {
            best = static_cast<float>(static_cast<int>(d));
            nearest = i;
        }
        float alpha = 1 - d / 480;
        if (alpha < 0.5f) alpha = 0.5f;
        app->p_Alpha(i == app->m_MenuSel ? 1.0f : alpha);

        if (i < kCogItem) {
            app->p_DrawImg(kImgButtons, x, y, static_cast<float>(i - 1));
        } else {
            DrawCog(app, x, y);
        }

        bool touched = TouchedImage(app, kImgButtons, x, y);
        bool free = app->m_InputLatch == 0 && app->m_KeyDelay == 0;
        if (touched && free && i != app->m_MenuSel) {
            HighlightItem(app, i);
            app->m_InputLatch = 1;
            app->m_KeyDelay = 1;
            Click(app);
        }
        if (i == app->m_MenuSel && i < kCogItem && !startDrawn) {
            startDrawn = true;
            touched = StartButton(app) || touched;
        }
        free = app->m_InputLatch == 0 && app->m_KeyDelay == 0;
        if (touched && free && i == app->m_MenuSel) {
            if (i < kCogItem) {
                StartGame(app, i);
                app->m_PlayJoy = 0;
                app->m_Platform = kPlatformTouch;
            } else {
                OpenOptions(app);
            }
        }
    }
    if (nearest != 0 && nearest != app->m_MenuSel && app->m_MenuPending == 0) {
        app->m_MenuSel = nearest;
        Click(app);
    }
    if (app->m_MenuPending > 0 && std::fabs(app->m_MenuScroll - app->m_MenuTarget) < 32)
        app->m_MenuPending = 0;
}

}  // namespace

// ================================================================ keys, credits and drag

namespace {

void MoveByKeys(c_MyApp* app) {
    bool closed = !OverlayOpen(app);
    bool previous = AnyPad(app, kUp) || AnyPad(app, kLeft);
    if (previous && app->m_MenuSel >= 2 && app->m_KeyDelay == 0 && closed) {
        app->m_KeyDelay = 1;
        HighlightItem(app, app->m_MenuSel - 1);
        Click(app);
    }
    bool next = AnyPad(app, kDown) || AnyPad(app, kRight);
    if (next && app->m_MenuSel < kItems && app->m_KeyDelay == 0 && closed) {
        app->m_KeyDelay = 1;
        HighlightItem(app, app->m_MenuSel + 1);
        Click(app);
    }
}

// On joystick `joy` (-1: the keyboard and control slots alone).
bool ChoicePressedOn(c_MyApp* app, int joy) {
    for (int action : kChooseActions) {
        if (ChooseAction(action) && app->p_PlayKey(action, 1, joy) != 0) return true;
    }
    return false;
}

bool ChoicePressedAny(c_MyApp* app) {
    for (int action : kChooseActions) {
        if (ChooseAction(action) && AnyPad(app, action)) return true;
    }
    return false;
}

// The lowest joystick that pressed the choice starts the game; the keyboard alone counts as
// keyboard play.
void ChooseByKeys(c_MyApp* app) {
    if (!ChoicePressedAny(app) || app->m_KeyDelay != 0 || OverlayOpen(app)) return;
    if (app->m_MenuSel == kCogItem) {
        OpenOptions(app);
        return;
    }
    StartGame(app, app->m_MenuSel);
    app->m_PlayJoy = 0;
    app->m_Platform = isOuya == 1 ? kPlatformJoystick : kPlatformKeyboard;
    for (int j = 3; j >= 0; --j) {
        if (ChoicePressedOn(app, j)) {
            app->m_PlayJoy = j;
            app->m_Platform = kPlatformJoystick;
        }
    }
    if (ChoicePressedOn(app, -1)) {
        app->m_PlayJoy = 0;
        app->m_Platform = kPlatformKeyboard;
    }
}

void CreditsControls(c_MyApp* app) {
    app->p_ResetDraw();
    app->p_SetSize(0.5f);
    if (app->m_KeyDelay == 0 && AnyPad(app, kRB) && !OverlayOpen(app)) {
        app->m_KeyDelay = 1;
        Click(app);
        app->m_CreditsOpen = 1;
    }
    app->p_SetSize(0.35f);
    bool pressed = app->p_Button(kImgStudioLogo, jscrw - 70, 32 + 4.0f * app->m_MenuY, 0) != 0;
    if (pressed && app->m_InputLatch == 0 && !OverlayOpen(app)) {
        app->m_InputLatch = 1;
        Click(app);
        app->m_CreditsOpen = 1;
    }
}

// A pointer moving more than 2 pixels a frame along the strip flings it and blocks taps until
// it is released (input latch 2).
void Drag(c_MyApp* app) {
    if (app->m_InputLatch == 1 || OverlayOpen(app) || app->m_MouseDown < 1) return;
    int moved = app->m_Landscape == 1 ? app->m_MouseX - app->m_MousePrevX : app->m_MouseY - app->m_MousePrevY;
    app->m_MenuDrag = 1.5f * moved;
    if (std::fabs(app->m_MenuDrag) > 2) {
        app->m_InputLatch = 2;
        app->m_MenuVel += app->m_MenuDrag;
    }
}

void Leave(c_MyApp* app) {
    if (app->m_KeyDelay != 0 || app->m_InputLatch != 0) return;
    bool back = AnyPad(app, kBack);
    if (back && isOuya == 0) ko_app_EndApp();
    if ((back || ko_input_KeyDown(kKeyEscape)) && isOuya == 1) {
        app->m_Mode = kModeQuitConfirm;
        app->m_KeyDelay = 1;
        app->m_InputLatch = 1;
    }
}

}  // namespace

int c_MyApp::p_Menu() {
    p_CLS2D(0, 0, 80, 1.0f);
    if (m_MenuY < 0) m_MenuY = static_cast<int>(m_MenuY + 0.25f);
    m_PanelW = kPanelWidth;
    Leave(this);
    DrawTitle(this);
    DrawPanel(this);
    DrawScoreLists(this);
    ApplyHighlightRules(this);
    MoveStrip(this);
    if (!OverlayOpen(this)) DrawItems(this);
    MoveByKeys(this);
    ChooseByKeys(this);
    CreditsControls(this);
    Drag(this);
    return 0;
}
