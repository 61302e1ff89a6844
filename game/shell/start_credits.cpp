// The start screen (the warning about the game's randomness, dismissed by a click, a touch or
// a button, which arms the loader and moves on to the menu). The credits overlay lives in
// game/shell/credits.cpp.
// Depends on: game/myapp.h, game/globals.h (jscrw, jscrh, updateRate), game/ids.h (actions,
// screen states), host/app.h (rate).
#include "game/myapp.h"

#include "game/globals.h"
#include "game/ids.h"
#include "host/app.h"

using namespace ids;

namespace {

struct WarningLine {
    float r, g, b;
    const char* text;
    int step;  // added to y after the line
};

const WarningLine kWarningLines[] = {
    {255, 125, 0, "This game contains large", 20},
    {255, 125, 0, "amounts of randomness.", 30},
    {0, 125, 255, "There are no 'Levels' to speak of", 20},
    {0, 125, 255, "and those that appear to be 'Levels'", 20},
    {0, 125, 255, "may not always be completable.", 30},
    {125, 255, 125, "This is a sideeffect of having", 20},
    {125, 255, 125, "a completely random game.", 30},
    {255, 125, 125, "By continuing, you Agree not to", 20},
    {255, 125, 125, "complain about how the levels are", 20},
    {255, 125, 125, "sometimes 'Too Random' and a bit unfair.", 30},
    {125, 125, 255, "[CONTINUE]", 20},
};

// Any of A, B, X or Y continues.
const int kContinueActions[] = {kA, kB, kX, kY};

}  // namespace

int c_MyApp::p_WaitStart(int /*mode*/) {
    float w = jscrw, h = jscrh;
    p_CLS2D(0, 0, 0, 1.0f);
    p_SetSize(4);
    p_SetCol(255, 255, 0);
    p_Text(w / 2, 32, "<!> WARNING <!>", 1, 1);
    p_SetSize(2);
    int y = static_cast<int>(h - 32 - 240);
    for (const WarningLine& line : kWarningLines) {
        p_SetCol(line.r, line.g, line.b);
        p_Text(w / 2, static_cast<float>(y), line.text, 1, 1);
        y += line.step;
    }

    bool go = m_MouseHit > 0 || m_MouseDown > 0;
    for (int action : kContinueActions) go = go || p_PlayKey(action, 1, 0) != 0;
    if (go) {
        m_InputLatch = 1;
        m_Mode = kModeMenu;
        p_Reload();
        updateRate = 60;
        ko_app_SetUpdateRate(60);
    }
    return 0;
}
