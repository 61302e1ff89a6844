// Game over and scoring: the ordinal texts, the place a finished score takes in the best list
// of its difficulty (the place the saved record gives it, worked out once when the game ends),
// and the game-over panel that grows during play and withdraws over the menu.
// Depends on: game/myapp.h (c_MyApp), game/globals.h (screen size, HasMusicStream), game/ids.h
// (screen states); the drawing primitives, text and music playback of the game.
#include "game/myapp.h"
#include "game/globals.h"
#include "game/ids.h"

#include <algorithm>
#include <string>

namespace {

const char* const kOrdinals[] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th"};

constexpr int kGameOverFrames = 90;  // panel growth during play before the menu returns
constexpr int kMenuTimer = 75;       // the panel starts withdrawing from here on the menu

// The ordinal of the place kept in m_Place; the best place gets its exclamation mark.
String PlaceText(c_MyApp* app) {
    if (app->m_Place == 1) return String("1st!");
    return app->p_Nth(app->m_Place);
}

void DrawPanel(c_MyApp* app, float w, float h) {
    int timer = app->m_GameOverTimer;
    app->m_KeyDelay = 1;
    app->m_InputLatch = 1;

    app->p_SetCol(0, 0, 0, std::min(float(timer) / 40, 0.7f));
    app->p_Rect(-1, -1, w + 2, h + 2);

    float band = float(int(std::min(12.0f * float(timer), 0.45f * h)));
    app->p_SetSize(1, kOmitted);
    app->p_SetRot(0);
    app->m_Blend = 1;
    app->p_SetCol(255, 255, 0, 0.5f);
    app->p_Rect(-1, 0.45f * h - 8, 2 * band, 16);
    app->p_SetCol(255, 128, 0, 0.5f);
    app->p_Rect(w - 2 * band, 0.55f * h - 8, 2 * band + 1, 16);

    app->p_SetSize(4, kOmitted);
    app->p_SetCol(255, 180, 180, 1);
    app->p_Text(0.35f * w, band, String("GAME"), 1, 1);
    app->p_Text(0.65f * w, h - band, String("OVER"), 1, 1);

    if (app->m_Place > 0) {
        app->p_SetCol(0, 125, 255, 0.5f);
        app->p_SetSize(1, kOmitted);
        app->p_Rect(0.35f * w, h - band / 1.5f - 16, 0.3f * w, 32);
        app->p_SetSize(2, kOmitted);
        app->p_SetCol(100, 255, 100, 1);
        // The two characters backslash and n break the line.
        String text = String("New Highscore\\n") + String(std::string(11, ' ').c_str()) + PlaceText(app);
        app->p_Text(0.5f * w, h - band / 1.5f, text, 0.5f, 2);
    }
}

}  // namespace

String c_MyApp::p_Nth(int n) {
    if (n < 1 || n > 10) return String();
    return String(kOrdinals[n - 1]);
}

String c_MyApp::p_MyNth() {
    int base = 10 * (m_Difficulty - 1);
    m_Place = 0;
    // The place the record will give this score: above the first entry it beats, below an equal
    // one, and none for a score that beats nothing (0 against an empty list).
    for (int k = 1; k <= 10; ++k) {
        if (m_Score > m_HighScores[base + k - 1]) {
            m_Place = k;
            break;
        }
    }
    return PlaceText(this);
}

int c_MyApp::p_GameOver() {
    float w = jscrw, h = jscrh;
    // The place is worked out once, as the game ends: the record takes the score in when the
    // menu returns, and from then on the score would be measured against its own entry.
    if (m_Mode == ids::kModePlay && m_GameOverTimer == 0) p_MyNth();
    if (m_GameOverTimer >= 1) DrawPanel(this, w, h);
    if (m_Mode == ids::kModePlay) {
        m_GameOverTimer += 1;
        if (m_GameOverTimer >= kGameOverFrames) {
            m_Mode = ids::kModeBackToMenu;
            m_GameOverTimer = kMenuTimer;
            if (HasMusicStream == 1) p_StopTune();
        }
    } else if (m_Mode < ids::kModePlay) {
        m_GameOverTimer = std::max(m_GameOverTimer - 2, 0);
    }
    return 0;
}
