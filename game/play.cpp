// The play screen: reel motion, the room and the hero drawn each frame, the hero's state machine
// with its pickups, deaths and the exit, the score panel, spins, restarts and the pause request.
// Depends on: game/myapp.h (c_MyApp), game/globals.h (screen size, platform flags, random
// generator), game/play_defs.h; the drawing primitives, text, controls and sound of the game.
//
// Sections: reel motion - drawing the room and hero - hero states - idle hero - score panel -
//           p_Game - p_Spin, p_Start, p_Plant, p_Gimme - p_InGame
#include "game/myapp.h"
#include "game/globals.h"
#include "game/play_defs.h"

#include <cmath>
#include <cstdlib>

using namespace play;

namespace {

const float kDegToRad = 0.0174532924f;

float Hero(const c_MyApp* app, int e) {
    return app->m_Players[e];
}
void SetHero(c_MyApp* app, int e, float v) {
    app->m_Players[e] = v;
}
int StateOf(const c_MyApp* app) {
    return int(app->m_Players[kHeroState]);
}

void SetHeroState(c_MyApp* app, int state) {
    SetHero(app, kHeroState, float(state));
    SetHero(app, kHeroTimer, 0);
}

void PlaySfx(c_MyApp* app, int n) {
    app->p_PlaySFX(n, 1.0f, 1.0f, 0.0f);
}

// ===== Reel motion ==========================================================================

// Moves reel i one step of `step` cells in the direction of its remaining distance. A whole cell
// travelled shifts the reel's row offset by one and takes one off the distance; returns true
// then. Both directions finish a cell at a full unit, so a reel covers one cell in five frames at
// the slowest pace whichever way it turns.
bool StepReel(c_MyApp* app, int i, float step) {
    float& f = app->m_ReelFrac[i];
    float& d = app->m_ReelSpin[i];
    if (d > 0) {
        f -= step;
        if (f > -1.0f) return false;
        f = 0;
        app->m_ReelPos[i] += 1;
        d -= 1;
    } else {
        f += step;
        if (f < 1.0f) return false;
        f = 0;
        app->m_ReelPos[i] -= 1;
        d += 1;
    }
    return true;
}

// Speeds by remaining distance: 0.2 a frame always, 0.3 more beyond 2 cells, 0.5 more beyond 5.
struct ReelPace {
    float beyond;
    float step;
};
const ReelPace kReelPaces[] = {{0, 0.2f}, {2, 0.3f}, {5, 0.5f}};

// Turns every reel for one frame; one stop sound however many reels come to rest together.
void MoveReels(c_MyApp* app) {
    bool stopped = false;
    app->m_ReelsMoving = 0;
    for (int i = 0; i < kReelSlots; ++i) {
        if (app->m_ReelSpin[i] == 0) continue;
        app->m_ReelsMoving = 1;
        for (const ReelPace& pace : kReelPaces) {
            if (std::fabs(app->m_ReelSpin[i]) <= pace.beyond) continue;
            if (StepReel(app, i, pace.step) && app->m_ReelSpin[i] == 0) stopped = true;
        }
    }
    if (stopped) PlaySfx(app, kSfxReelStop);
}

// ===== Drawing the room and the hero ========================================================

struct Layout {
    float w, h;  // virtual screen
    float cw;    // cell width
    float s;     // drawing size of tiles and hero
    float ColumnX(float c) const { return c * cw + cw / 2; }
    float RowY(float r) const { return r * cw + h / 2; }
};

Layout MakeLayout() {
    Layout l;
    l.w = jscrw;
    l.h = jscrh;
    l.cw = l.w / 14;
    l.s = l.cw / 16;
    return l;
}

// Cells fade out with their distance from the hero's row.
float DistanceAlpha(const Layout& l, float y) {
    float a = (std::fabs(l.h / 2 - y) - 128) / 192;
    if (a < 0) return 1;
    if (a > 1) return 0;
    return 1 - a;
}

void DrawReels(c_MyApp* app, const Layout& l) {
    // The touch stick may have left its own colour behind; the room is always drawn untinted.
    app->p_SetCol(255, 255, 255, kOmitted);
    app->p_SetSize(l.s, kOmitted);
    for (int r = -6; r <= 6; ++r) {
        for (int c = kFirstReel; c <= kLastReel; ++c) {
            int row = (r + app->m_ReelPos[c]) % kReelRows;
            if (row < 0) row += kReelRows;
            int cell = (row + kReelRows * c) * kCellInts;
            float x = l.ColumnX(float(c));
            float y = (float(r) + app->m_ReelFrac[c]) * l.cw + l.h / 2;
            float alpha = DistanceAlpha(l, y);
            int code = app->m_Cells[cell + kCellCode];
            if (code > 0 && app->m_Cells[cell + kCellTaken] == 0) {
                app->p_Alpha(alpha);
                app->p_DrawImg(kImgTiles, x, y, float(code - 1));
            }
            int& marked = app->m_Cells[cell + kCellMarked];
            if (marked > 0) {
                // A fresh mark fades in over ten frames.
                marked = marked + 1 > 10 ? 10 : marked + 1;
                app->p_Alpha(alpha * float(marked) / 10);
                app->p_DrawImg(kImgTiles, x, y, 5);
            }
        }
    }
}

// The fixed edge columns: the deadly left edge, the ground under the edges and the exit.
struct FixedCell {
    int column, row, frame;
};
const FixedCell kFixedCells[] = {
    {0, 0, 5}, {0, 1, 0}, {1, 1, 0}, {11, 1, 0}, {12, 1, 0}, {12, 0, 7},
};

void DrawFixedCells(c_MyApp* app, const Layout& l) {
    app->p_Alpha(1);
    for (const FixedCell& f : kFixedCells) {
        app->p_DrawImg(kImgTiles, l.ColumnX(float(f.column)), l.RowY(float(f.row)), float(f.frame));
    }
}

void DrawHero(c_MyApp* app, const Layout& l) {
    float x = l.ColumnX(Hero(app, kHeroCol) + Hero(app, kWalk));
    float y = l.h / 2;
    app->p_SetSize(l.s * (Hero(app, kFacing) < 0 ? -1.0f : 1.0f), l.s);
    app->p_DrawImg(kImgHero, x, y, std::floor(Hero(app, kFrame)));
    SetHero(app, kHeroX, x);
    SetHero(app, kHeroY, y);
}

// ===== Hero states ==========================================================================

void StateTurning(c_MyApp* app) {
    SetHero(app, kFrame, 0);
    SetHero(app, kHeroTimer, Hero(app, kHeroTimer) + 1);
    if (Hero(app, kHeroTimer) >= 6) SetHeroState(app, kIdle);
}

void StateWalking(c_MyApp* app) {
    float timer = Hero(app, kHeroTimer) + 1;
    SetHero(app, kHeroTimer, timer);
    if (timer == 1 || timer == 4) PlaySfx(app, kSfxStep);
    float walk = Hero(app, kWalk) + Hero(app, kFacing) * 0.1f;
    float frame = Hero(app, kFrame) + 0.4f;
    if (frame < 1 || frame > 4) frame = 1;
    SetHero(app, kFrame, frame);
    SetHero(app, kWalk, walk);
    if (walk >= 1 || walk <= -1) {
        SetHero(app, kWalk, 0);
        SetHero(app, kHeroState, kIdle);
        SetHero(app, kHeroCol, Hero(app, kHeroCol) + (walk >= 1 ? 1.0f : -1.0f));
    }
}

// Vertical moves scroll every reel one cell under the hero instead of moving him.
void ScrollAllReels(c_MyApp* app, float distance) {
    for (int c = kFirstReel; c <= kLastReel; ++c) app->m_ReelSpin[c] = distance;
}

void Climbed(c_MyApp* app) {
    SetHero(app, kHeroState, kIdle);
    float frame = Hero(app, kFrame) + 0.8f;
    if (frame < 5 || frame > 8) frame = 5;
    SetHero(app, kFrame, frame);
}

void StateClimbUp(c_MyApp* app) {
    ScrollAllReels(app, -1);
    Climbed(app);
}

void StateClimbDown(c_MyApp* app) {
    ScrollAllReels(app, 1);
    Climbed(app);
}

void StateDying(c_MyApp* app) {
    SetHero(app, kFrame, 25);
    float timer = Hero(app, kHeroTimer) + 1;
    SetHero(app, kHeroTimer, timer);
    // The heart being lost blinks.
    if (int(timer) % 20 > 10) SetHero(app, kLivesShown, Hero(app, kLives) - 1);
    if (timer <= 90) return;
    SetHeroState(app, kIdle);
    SetHero(app, kLives, Hero(app, kLives) - 1);
    if (Hero(app, kLives) > 0) {
        app->p_Start();
    } else {
        app->m_GameOver = 1;
        SetHero(app, kHeroState, kDead);
    }
}

void StateExiting(c_MyApp* app) {
    SetHero(app, kFrame, 66);
    float timer = Hero(app, kHeroTimer) + 1;
    SetHero(app, kHeroTimer, timer);
    if (Hero(app, kLivesShown) > 5) SetHero(app, kLivesShown, 5);
    if (timer <= 90) return;
    SetHeroState(app, kIdle);
    app->p_Start();
}

void StateGameOver(c_MyApp*) {}

struct StateHandler {
    int state;
    void (*run)(c_MyApp*);
};
const StateHandler kStateHandlers[] = {
    {kTurning, StateTurning},     {kWalking, StateWalking}, {kClimbUp, StateClimbUp},
    {kClimbDown, StateClimbDown}, {kDying, StateDying},     {kExiting, StateExiting},
    {kDead, StateGameOver},
};

void RunHeroState(c_MyApp* app, int state) {
    for (const StateHandler& h : kStateHandlers) {
        if (h.state == state) {
            h.run(app);
            return;
        }
    }
}

// ===== The idle hero: pickups, deaths, the exit, falling and input ==========================

void Die(c_MyApp* app) {
    SetHeroState(app, kDying);
    PlaySfx(app, kSfxDeath);
}

void TakeCoin(c_MyApp* app, int c) {
    app->p_isSet(c, 0, 1, kCellTaken);
    app->p_Gimme(5, Hero(app, kHeroX), Hero(app, kHeroY) - 32);
    SetHero(app, kCoins, Hero(app, kCoins) + 1);
    if (Hero(app, kCoins) >= 10) {
        SetHero(app, kCoins, 0);
        SetHero(app, kLives, Hero(app, kLives) + 1);
        app->m_Score = WrapAdd(app->m_Score, 100);
        if (Hero(app, kLives) < 6) {
            PlaySfx(app, kSfxExtraLife);
            SetHero(app, kExtraLifeTimer, 120);
        }
        if (Hero(app, kLives) > 5) {
            // Five hearts is the most the panel holds.
            PlaySfx(app, kSfxExit);
            SetHero(app, kLives, 5);
        }
    }
    PlaySfx(app, kSfxCoin);
}

void StartMove(c_MyApp* app, int state) {
    SetHeroState(app, state);
    app->m_KeyDelay = 20;
}

void Turn(c_MyApp* app, float facing) {
    StartMove(app, kTurning);
    SetHero(app, kFacing, facing);
}

// The held directions are read in a fixed order and a later one overrides an earlier one: Left +
// Down on a ladder walks off and then climbs down instead, Up + Down climbs up. Only the hero's
// last move counts, yet he steps off his cell once, so the cell is planted and scored once.
void HeroInput(c_MyApp* app, int c, int t) {
    bool left = app->p_PlayKey(ids::kLeft, 1, 0) != 0;
    bool right = app->p_PlayKey(ids::kRight, 1, 0) != 0;
    bool turned = false;
    bool planted = false;
    auto stepOff = [&](int state) {
        StartMove(app, state);
        if (!planted) app->p_Plant();
        planted = true;
    };
    if (left && Hero(app, kFacing) == 1) {
        Turn(app, -1);
        turned = true;
    }
    if (right && Hero(app, kFacing) == -1 && !turned) {
        Turn(app, 1);
        turned = true;
    }
    if (left && Hero(app, kFacing) == -1 && !turned && !app->p_isSolid(c - 1, 0)) stepOff(kWalking);
    if (right && Hero(app, kFacing) == 1 && StateOf(app) == kIdle && !app->p_isSolid(c + 1, 0)) {
        stepOff(kWalking);
    }
    if (app->p_PlayKey(ids::kDown, 1, 0) != 0 && !app->p_isSolid(c, 1) &&
        (t == kLadder || app->p_isAt(c, 1) == kLadder)) {
        stepOff(kClimbDown);
    }
    if (app->p_PlayKey(ids::kUp, 1, 0) != 0 && !app->p_isSolid(c, -1) && t == kLadder) stepOff(kClimbUp);
}

void IdleHero(c_MyApp* app) {
    if (app->m_ReelsMoving != 0 || app->m_Paused != 0 || app->m_GameOver != 0) {
        SetHero(app, kFrame, 0);
        return;
    }
    int c = int(Hero(app, kHeroCol));
    int t = app->p_isAt(c, 0);
    bool tookTurn = false;

    if (t == kCoin && app->p_isAtB(c, 0) == 0) {
        TakeCoin(app, c);
    } else if (t == kToken && app->p_isAtB(c, 0) == 0) {
        app->p_Spin();
        SetHeroState(app, kTurning);
        app->p_isSet(c, 0, 1, kCellTaken);
        app->p_Gimme(25, Hero(app, kHeroX), Hero(app, kHeroY) - 32);
        tookTurn = true;
    }
    if (c == kLastColumn) {
        SetHeroState(app, kExiting);
        app->m_Score = WrapAdd(app->m_Score, 100);
        PlaySfx(app, kSfxExit);
    }
    if (t == kSpikes || app->p_isAtC(c, 0) > 0 || c == 0) Die(app);
    if (t != kLadder && app->p_isSolid(c - 1, 0) && app->p_isSolid(c + 1, 0) && app->p_isFloor(c, 1) &&
        t != kToken) {
        Die(app);  // walled in with nowhere to go
    }
    if (!app->p_isFloor(c, 1) && StateOf(app) == kIdle && t != kLadder) {
        app->p_Plant();
        SetHero(app, kHeroState, kClimbDown);
    }
    if (!tookTurn && app->m_KeyDelay < 1 && StateOf(app) == kIdle) HeroInput(app, c, t);
    if (StateOf(app) == kIdle) SetHero(app, kFrame, 0);
}

// ===== Score panel ==========================================================================

// The shown score closes a sixth of the gap each frame and snaps the last few points. Worked in
// 64 bits: a score that has wrapped round must not overflow the difference.
void RollScore(c_MyApp* app) {
    long long shown = app->m_ScoreShown, score = app->m_Score;
    long long n = shown - (shown - score) / 6;
    app->m_ScoreShown = int(std::llabs(n - score) > 5 ? n : score);
}

// The next place to reach in the best list of this difficulty, and the score it takes.
void NextTarget(c_MyApp* app, int* place, int* target) {
    int base = 10 * (app->m_Difficulty - 1);
    *place = 10;
    *target = app->m_HighScores[base + 9];
    for (int k = 9; k >= 1; --k) {
        int entry = app->m_HighScores[base + k];
        if (entry < app->m_Score || entry == 0) {
            *place = k - 1;
            *target = app->m_HighScores[base + k - 1];
        }
    }
}

void DrawScorePanel(c_MyApp* app, const Layout& l) {
    app->p_SetCol(100, 255, 100, 0.8f);
    app->p_SetSize(2, kOmitted);
    app->p_Text(l.w / 2, 28, app->p_rstr(app->m_ScoreShown, 8, String("0")), 1, 1);

    int place, target;
    NextTarget(app, &place, &target);
    app->p_SetSize(1, kOmitted);
    app->p_SetCol(255, 255, 100, 0.8f);
    app->p_Text(l.w / 2, 10, app->p_rstr(target, 8, String("0")) + String(" ") + app->p_Nth(place + 1), 1, 1);

    app->p_SetCol(255, 255, 255, 1);
    app->p_SetSize(1.25f, kOmitted);
    int hearts = int(Hero(app, kLivesShown));
    for (int i = 1; i <= hearts; ++i) app->p_DrawImg(kImgHeart, l.w - 32 - 32 * float(i - 1), 24, 0);

    app->p_SetSize(2, kOmitted);
    app->p_DrawImg(kImgTiles, l.w - 32, 64, 3);
    int left = 10 - int(Hero(app, kCoins));
    left = left < 0 ? 0 : (left > 10 ? 10 : left);
    app->p_Text(l.w - 32, 64, String(left), 1, 1);

    float banner = Hero(app, kExtraLifeTimer);
    if (banner > 0) {
        banner -= 1;
        SetHero(app, kExtraLifeTimer, banner);
        app->p_SetSize(std::sin(banner * 8 * kDegToRad) * 0.45f + 1.55f, kOmitted);
        app->p_Text(l.w - 64, 48, String("Extra Life"), 1, 1);
    }
}

// Each background component drifts 1/32 of the way to its target every frame.
void DriftBackground(c_MyApp* app) {
    for (int i = 0; i < 3; ++i) app->m_BgColor[i] += (app->m_BgTarget[i] - app->m_BgColor[i]) / 32;
}

}  // namespace

// ===== p_Game ===============================================================================

int c_MyApp::p_Game() {
    Layout l = MakeLayout();
    p_CLS2D(m_BgColor[0], m_BgColor[1], m_BgColor[2], 1.0f);
    DriftBackground(this);

    p_DoStars(0, -0.25f);
    p_AnalogueControl();
    MoveReels(this);

    DrawReels(this, l);
    DrawFixedCells(this, l);
    DrawHero(this, l);

    if (m_KeyDelay > 0 && m_Paused == 0 && m_GameOver == 0) m_KeyDelay -= 1;

    SetHero(this, kLivesShown, Hero(this, kLives));
    int state = StateOf(this);
    if (state != kIdle) {
        RunHeroState(this, state);
    } else {
        IdleHero(this);
    }

    p_DoParticles();
    RollScore(this);
    if (m_HudHidden == 0) DrawScorePanel(this, l);
    return 0;
}

// ===== Spins, restarts, marks and points ====================================================

int c_MyApp::p_Spin() {
    for (int i = 0; i < 3; ++i) m_BgTarget[i] = float(p_Rand(0, 6) * 10);
    PlaySfx(this, kSfxSpin);
    int heroCol = int(Hero(this, kHeroCol));
    int n = 12;
    for (int c = kFirstReel; c <= kLastReel; ++c) {
        m_ReelSpin[c] = float(-n);
        if (c == heroCol) {
            // The reel under the hero stays, and so do its marks.
            m_ReelSpin[c] = 0;
        } else {
            for (int r = 0; r < kReelRows; ++r) {
                int cell = (r + kReelRows * c) * kCellInts;
                m_Cells[cell + kCellTaken] = 0;
                m_Cells[cell + kCellMarked] = 0;
            }
        }
        n = int(float(n) + 3 + ko_random_Rnd() * 3);
    }
    return 0;
}

int c_MyApp::p_Start() {
    SetHero(this, kHeroCol, 1);
    p_Spin();
    SetHeroState(this, kIdle);
    SetHero(this, kFacing, 1);
    SetHero(this, kFrame, 0);
    return 0;
}

int c_MyApp::p_Plant() {
    p_isSet(int(Hero(this, kHeroCol)), 0, 1, kCellMarked);
    m_Score = WrapAdd(m_Score, 1);
    return 0;
}

// ===== p_InGame =============================================================================

namespace {

void RequestPause(c_MyApp* app) {
    app->m_KeyDelay = 1;
    app->m_Paused = 1;
    app->m_PauseSel = 1;
    app->m_PauseFocus = 0;
    app->p_PlaySFX(kSfxConfirm, 1.0f, 0.5f, 0.0f);
}

}  // namespace

int c_MyApp::p_InGame() {
    p_ResetDraw();
    m_MenuY = -32;

    int back = p_PlayKeyAll(ids::kBack, 1);
    if (isOuya == 1) back += p_PlayKeyAll(ids::kY, 1);
    if (back != 0 && m_Paused == 0 && m_KeyDelay == 0) RequestPause(this);

    if (m_HudHidden == 0) {
        p_Alpha(m_Platform == ids::kPlatformTouch ? 1.0f : 0.2f);
        if (p_Button(16, 16, 0) != 0 && m_Paused == 0) {
            RequestPause(this);
            m_InputLatch = 1;
        }
    }

    if (m_Paused == 1) p_PauseMenu();
    return 0;
}
