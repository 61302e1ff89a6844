// Room generation and the cell queries of the play field: a fresh random room of nine reels of
// 100 cells each between the fixed edge columns, and the questions play asks about a cell.
// Depends on: game/myapp.h (c_MyApp and its fields), game/globals.h (the random generator and
// the platform flags), game/play_defs.h (tile codes, hero record layout).
//
// Sections: generation rules table - cell queries - p_Rand - p_LoadGame
#include "game/myapp.h"
#include "game/globals.h"
#include "game/play_defs.h"
#include "host/app.h"

#include <cmath>

using namespace play;

namespace {

// ===== Generation rules =====================================================================
// Rules applied in this order to the value v drawn for a reel cell; each matching rule
// overwrites the code chosen so far.
struct GenRule {
    int vLo, vHi;    // v in vLo..vHi
    int minColumn;   // the reel's column must be at least this
    int difficulty;  // 0: any difficulty
    int code;
};

// clang-format off
const GenRule kGenRules[] = {
    // vLo vHi minColumn difficulty code
    {1,  1,  0, 0, kWall},
    {2,  3,  4, 0, kWall},
    {4,  6,  0, 0, kLadder},
    {20, 22, 0, 0, kLadder},
    {7,  9,  0, 0, kCoin},
    {10, 12, 7, 0, kSpikes},
    {10, 11, 5, 0, kSpikes},
    {13, 14, 7, 3, kSpikes},
    {17, 17, 7, 3, kSpikes},
    {13, 14, 5, 3, kSpikes},
    {10, 10, 3, 0, kSpikes},  // so reel 2 never holds spikes
    {15, 16, 6, 0, kToken},   // and reels 2..5 never hold a spin token
};
// clang-format on

// Generation range by difficulty 1..3.
const int kGenRange[] = {30, 28, 25};

int GenerateCode(int v, int column, int difficulty) {
    int code = kGround;
    for (const GenRule& rule : kGenRules) {
        if (v < rule.vLo || v > rule.vHi) continue;
        if (column < rule.minColumn) continue;
        if (rule.difficulty != 0 && rule.difficulty != difficulty) continue;
        code = rule.code;
    }
    return code;
}

// ===== Tile kinds ===========================================================================
struct TileKind {
    bool solid;  // blocks walking
    bool floor;  // can be stood on
};

const TileKind kTileKinds[] = {
    {false, false},  // 0 empty
    {false, true},   // 1 ground
    {true, true},    // 2 wall
    {false, true},   // 3 ladder
    {false, false},  // 4 coin
    {false, false},  // 5 spikes
    {true, true},    // 6 solid
    {false, false},  // 7 spin token
    {true, true},    // 8 solid
    {true, true},    // 9 solid
};

TileKind KindOf(int code) {
    if (code < 0 || code > 9) return {false, false};
    return kTileKinds[code];
}

bool IsReel(int c) {
    return c >= kFirstReel && c <= kLastReel;
}
// Columns beyond the right edge, and any negative column, read as a solid wall.
bool IsOutside(int c) {
    return c > kLastColumn || c < 0;
}

}  // namespace

// ===== Cell queries =========================================================================

namespace {

// Index in m_Cells of the cell of reel c that shows r rows below the hero's row; the ring wraps.
int CellIndex(const c_MyApp* app, int c, int r) {
    int row = (r + app->m_ReelPos[c]) % kReelRows;
    if (row < 0) row += kReelRows;
    return (row + kReelRows * c) * kCellInts;
}

// Element e of a cell; outside the reels the fixed columns read 0 on the hero's row and 1 below.
int CellElement(const c_MyApp* app, int c, int r, int e) {
    if (IsOutside(c)) return kWall;
    if (!IsReel(c)) return r == 1 ? 1 : 0;
    return app->m_Cells[CellIndex(app, c, r) + e];
}

}  // namespace

int c_MyApp::p_isAt(int c, int r) {
    return CellElement(this, c, r, kCellCode);
}
int c_MyApp::p_isAtB(int c, int r) {
    return CellElement(this, c, r, kCellTaken);
}
int c_MyApp::p_isAtC(int c, int r) {
    return CellElement(this, c, r, kCellMarked);
}

int c_MyApp::p_isSolid(int c, int r) {
    if (IsOutside(c)) return true;
    if (!IsReel(c)) return false;
    return KindOf(p_isAt(c, r)).solid;
}

int c_MyApp::p_isFloor(int c, int r) {
    if (IsOutside(c)) return true;
    if (!IsReel(c)) return r == 1;
    return KindOf(p_isAt(c, r)).floor;
}

int c_MyApp::p_isSet(int c, int r, int value, int e) {
    if (!IsReel(c) || e < 0 || e >= kCellInts) return 0;
    m_Cells[CellIndex(this, c, r) + e] = value;
    return 1;
}

// ===== Random whole numbers =================================================================

int c_MyApp::p_Rand(int lo, int hi) {
    float draw = ko_random_Rnd();
    return int(std::floor(draw * (float(hi) + 0.99f - float(lo)) + float(lo)));
}

// ===== p_LoadGame ===========================================================================

namespace {

// Fills reel c with fresh codes and gives it a random starting row.
void GenerateReel(c_MyApp* app, int c) {
    for (int r = 0; r < kReelRows; ++r) {
        int code = kGround;
        if (ko_random_Rnd() * 1.5f < 1.0f) {
            int v = app->p_Rand(0, app->m_GenRange);
            code = GenerateCode(v, c, app->m_Difficulty);
        }
        app->m_Cells[(r + kReelRows * c) * kCellInts + kCellCode] = code;
        // One more draw per cell: it decides nothing today but fixes the room a seed gives.
        ko_random_Rnd();
    }
    app->m_ReelPos[c] = int(ko_random_Rnd() * 99.0f);
    app->m_ReelFrac[c] = 0;
    app->m_ReelSpin[c] = 0;
}

}  // namespace

int c_MyApp::p_LoadGame() {
    m_Paused = 0;
    m_Score = 0;
    m_ScoreShown = 0;  // the panel must not roll down from the last game's score
    m_GameOver = 0;
    m_GameOverTimer = 0;
    m_Mode = ids::kModePlay;

    // Seed from the clock; the 121st draw decides the scale mode until the next render.
    ko_random_Seed = ko_app_Millisecs();
    float draw = 0;
    for (int i = 0; i < 121; ++i) draw = ko_random_Rnd();
    m_ScaleMode = int(draw * 2.0f);

    OnScreenControls = m_Platform == ids::kPlatformTouch ? 1 : 0;

    p_ResetStars(100);
    m_ParticleMax = 250;
    for (int i = 0; i <= m_ParticleMax; ++i) {
        m_Particles[i * kRecordFloats] = 0;  // free the record so a stale number never shows
        m_Particles[i * kRecordFloats + 7] = 0;
    }

    for (int i = 0; i < kPlayerFloats; ++i) m_Players[i] = 0;

    int difficulty = m_Difficulty < 1 ? 1 : (m_Difficulty > 3 ? 3 : m_Difficulty);
    m_GenRange = kGenRange[difficulty - 1];

    for (int c = kFirstReel; c <= kLastReel; ++c) GenerateReel(this, c);

    p_PlayTune(String("Zavezoviv"), 1);

    m_Players[kLives] = 3;
    m_Players[kHeroCol] = 1;
    p_Spin();
    m_Players[kHeroState] = kIdle;
    m_Players[kHeroTimer] = 0;
    m_Players[kFacing] = 1;
    m_Players[kFrame] = 0;
    return 0;
}
