// The saved record: settings, badge flags and the score lists of the three difficulties, kept
// between runs as one line of "|"-separated integers in three checksummed sections. A section
// whose checksum fails falls back to its defaults without touching the others.
// Depends on: game/myapp.h (c_MyApp), game/globals.h (isOuya, overscan, DebugMode), game/ids.h
// (settings slots), host/app.h (ko_app_SaveState, ko_app_LoadState), runtime (String, koPrint).
//
// Sections: checksums - p_Save - p_Load - p_LoadMenu
//
// Every sum and product here is 32-bit and wraps: it is done on unsigned values and the result
// read back as a signed integer, which is what the stored record holds.
#include "game/myapp.h"
#include "game/globals.h"
#include "game/ids.h"
#include "host/app.h"

using namespace ids;

namespace {

constexpr int kBadgeWords = 8;
constexpr int kScoreGroupsSaved = 8;   // groups 3..7 only repeat the table; they are never read
constexpr int kScoreGroupsLoaded = 3;  // one per difficulty

// Repairs applied after every load: a slot below its floor takes the given value.
struct Repair {
    int slot, below, value;
};
const Repair kRepairs[] = {
    {kSetPadX, 64, 64},
    {kSetPadBottom, 64, 64},
    {kSetPadSize, 8, 10},
    {kSetOverscan, 1, 64},
};

// ===== Checksums ============================================================================

int SettingsSum(const Array<int>& settings) {
    unsigned sum = 0;
    for (int i = 0; i < kSettingsSlots; ++i) sum += unsigned(i) * unsigned(settings[i]);
    return int(sum);
}

// Flags 32g .. 32g + 31 as one word; flag 32g + 31 is the sign bit.
int BadgeWord(const Array<bool>& badges, int g) {
    unsigned word = 0;
    for (int j = 0; j < 32; ++j) {
        if (badges[32 * g + j]) word |= 1u << j;
    }
    return int(word);
}

// Weighted sum of group g: the best list with weights 4..13, the recent one with g+3..g+12.
int ScoreGroupSum(const Array<int>& scores, int g) {
    unsigned sum = 0;
    for (int j = 0; j < 10; ++j) {
        sum += unsigned(j + 4) * unsigned(scores[10 * g + j]);
        sum += unsigned(j + g + 3) * unsigned(scores[10 * g + j + 30]);
    }
    return int(sum);
}

int Add(int a, int b) {
    return int(unsigned(a) + unsigned(b));
}

void Put(String* s, int value) {
    *s += String(value) + String("|");
}

void ResetSettings(Array<int>& settings) {
    for (int i = 0; i < kSettingsSlots; ++i) settings[i] = 0;
    settings[kSetSound] = 1;
}

}  // namespace

// ===== p_Save ===============================================================================

int c_MyApp::p_Save() {
    String s;
    for (int i = 0; i < kSettingsSlots; ++i) Put(&s, m_Settings[i]);
    Put(&s, SettingsSum(m_Settings));

    int badgeSum = 0;
    for (int g = 0; g < kBadgeWords; ++g) {
        int word = BadgeWord(m_Badges, g);
        Put(&s, word);
        badgeSum = Add(badgeSum, word);
    }
    Put(&s, badgeSum);

    for (int g = 0; g < kScoreGroupsSaved; ++g) {
        for (int j = 0; j < 10; ++j) {
            Put(&s, m_HighScores[10 * g + j]);
            Put(&s, m_HighScores[10 * g + j + 30]);
        }
        Put(&s, ScoreGroupSum(m_HighScores, g));
    }

    if (DebugMode == 1) koPrint(s);
    ko_app_SaveState(s);
    return 0;
}

// ===== p_Load ===============================================================================

namespace {

// Reads the settings section at the front; returns the position after it (0 when skipped).
int LoadSettings(c_MyApp* app, const Array<String>& parts) {
    if (parts.Length() < kSettingsSlots + 1) return 0;
    for (int i = 0; i < kSettingsSlots; ++i) app->m_Settings[i] = parts[i].ToInt();
    if (SettingsSum(app->m_Settings) == parts[kSettingsSlots].ToInt()) {
        koPrint(String("Settings Loaded"));
    } else {
        koPrint(String("Settings Checksum Invalid"));
        ResetSettings(app->m_Settings);
    }
    return kSettingsSlots + 1;
}

void RepairSettings(c_MyApp* app) {
    for (const Repair& r : kRepairs) {
        if (app->m_Settings[r.slot] < r.below) app->m_Settings[r.slot] = r.value;
    }
    if (isOuya == 1) {
        overscan = float(app->m_Settings[kSetOverscan]);
    } else {
        app->m_Settings[kSetOverscan] = 1;  // the desktop keeps no border
        overscan = 0.0f;
    }
}

int LoadBadges(c_MyApp* app, const Array<String>& parts, int p) {
    if (p + kBadgeWords >= parts.Length()) return p;
    int sum = 0;
    for (int g = 0; g < kBadgeWords; ++g) {
        int word = parts[p + g].ToInt();
        for (int j = 0; j < 32; ++j) app->m_Badges[32 * g + j] = ((unsigned(word) >> j) & 1u) != 0;
        sum = Add(sum, word);
    }
    p += kBadgeWords;
    if (sum == parts[p].ToInt()) {
        koPrint(String("Badges Loaded"));
    } else {
        koPrint(String("Badge Checksum Invalid"));
        for (int i = 0; i < app->m_Badges.Length(); ++i) app->m_Badges[i] = false;
    }
    return p + 1;
}

int LoadScoreGroup(c_MyApp* app, const Array<String>& parts, int p, int g) {
    if (p + 20 >= parts.Length()) return p;
    Array<int>& scores = app->m_HighScores;
    for (int j = 0; j < 10; ++j) {
        scores[10 * g + j] = parts[p + 2 * j].ToInt();
        scores[10 * g + j + 30] = parts[p + 2 * j + 1].ToInt();
    }
    p += 20;
    String name = String("Highscore ") + String(g);
    if (ScoreGroupSum(scores, g) == parts[p].ToInt()) {
        koPrint(name + String(" Loaded"));
    } else {
        koPrint(name + String(" Checksum Invalid"));
        for (int j = 0; j < 10; ++j) {
            scores[10 * g + j] = 0;
            scores[10 * g + j + 30] = 0;
        }
    }
    return p + 1;
}

}  // namespace

int c_MyApp::p_Load() {
    String text = ko_app_LoadState();
    Array<String> parts = text.Split(String("|"));
    if (DebugMode == 1) koPrint(text);

    int p = LoadSettings(this, parts);
    RepairSettings(this);
    p = LoadBadges(this, parts, p);
    for (int g = 0; g < kScoreGroupsLoaded; ++g) p = LoadScoreGroup(this, parts, p, g);
    return 0;
}

// ===== p_LoadMenu ===========================================================================

int c_MyApp::p_LoadMenu() {
    int base = 10 * (m_Difficulty - 1);
    int score = m_Score;

    // A score equal to one already listed goes below it.
    int rank = -1;
    for (int k = 0; k < 10; ++k) {
        if (score > m_HighScores[base + k]) {
            rank = k;
            break;
        }
    }
    if (rank >= 0) {
        for (int k = 9; k > rank; --k) m_HighScores[base + k] = m_HighScores[base + k - 1];
        m_HighScores[base + rank] = score;
    }

    for (int k = 9; k > 0; --k) m_HighScores[base + 30 + k] = m_HighScores[base + 30 + k - 1];
    m_HighScores[base + 30] = score;

    p_Save();
    return 0;
}
