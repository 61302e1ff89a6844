// The saved record: settings, badge flags and the score lists of the three difficulties, kept
// between runs as one line of "|"-separated integers in three checksummed sections. A section
// whose checksum fails falls back to its defaults without touching the others; a record that
// could not be read whole is kept aside once, and the player told so on standard error.
// Depends on: game/shell/record.h, game/myapp.h (c_MyApp), game/globals.h (isOuya, overscan,
// DebugMode), game/ids.h (settings slots), host/app.h (ko_app_SaveState, ko_app_LoadState, the
// damaged record's copy), runtime (String, koPrint, koPrintError).
//
// Sections: checksums - writing - reading - the game's p_Save and p_Load - p_LoadMenu
//
// Every sum and product here is 32-bit and wraps: it is done on unsigned values and the result
// read back as a signed integer, which is what the stored record holds.
#include "game/shell/record.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/globals.h"
#include "game/ids.h"
#include "game/myapp.h"
#include "host/app.h"

using namespace ids;

namespace record {
namespace {

constexpr int kBadgeWords = 8;
constexpr int kScoreGroupsSaved = 8;   // groups 3..7 only repeat the table; they are never read
constexpr int kScoreGroupFields = 20;  // ten best and ten recent entries, paired

// Repairs applied after every load: a slot below its floor takes the given value.
struct Floor {
    int slot, below, value;
};
const Floor kFloors[] = {
    {kSetPadX, 64, 64},
    {kSetPadBottom, 64, 64},
    {kSetPadSize, 8, 10},
    {kSetOverscan, 1, 64},
};

// ===== Checksums ============================================================================

int SettingsSum(const Values& v) {
    unsigned sum = 0;
    for (int i = 0; i < kSettingsSlots; ++i) sum += unsigned(i) * unsigned(v.settings[i]);
    return int(sum);
}

// Flags 32g .. 32g + 31 as one word; flag 32g + 31 is the sign bit.
int BadgeWord(const Values& v, int g) {
    unsigned word = 0;
    for (int j = 0; j < 32; ++j) {
        if (v.badges[32 * g + j]) word |= 1u << j;
    }
    return int(word);
}

// Weighted sum of group g: the best list with weights 4..13, the recent one with g+3..g+12.
int ScoreGroupSum(const Values& v, int g) {
    unsigned sum = 0;
    for (int j = 0; j < 10; ++j) {
        sum += unsigned(j + 4) * unsigned(v.scores[10 * g + j]);
        sum += unsigned(j + g + 3) * unsigned(v.scores[10 * g + j + 30]);
    }
    return int(sum);
}

int Add(int a, int b) {
    return int(unsigned(a) + unsigned(b));
}

// The record is built as plain bytes (it is all digits, signs and separators) and made a String
// once: adding 203 fields to a String one by one would copy the growing text each time.
void Put(std::string* s, int value) {
    *s += std::to_string(value);
    *s += '|';
}

}  // namespace

// ===== Writing ==============================================================================

String Write(const Values& v) {
    std::string s;
    for (int i = 0; i < kSettingsSlots; ++i) Put(&s, v.settings[i]);
    Put(&s, SettingsSum(v));

    int badgeSum = 0;
    for (int g = 0; g < kBadgeWords; ++g) {
        int word = BadgeWord(v, g);
        Put(&s, word);
        badgeSum = Add(badgeSum, word);
    }
    Put(&s, badgeSum);

    for (int g = 0; g < kScoreGroupsSaved; ++g) {
        for (int j = 0; j < 10; ++j) {
            Put(&s, v.scores[10 * g + j]);
            Put(&s, v.scores[10 * g + j + 30]);
        }
        Put(&s, ScoreGroupSum(v, g));
    }
    return String(s.data(), int(s.size()));
}

// ===== Reading ==============================================================================

namespace {

// The fields read: settings with their checksum, badge words with theirs, and three score
// groups of 21. Groups 3..7 are never read, so how many fields follow them does not matter.
constexpr int kFieldsRead = kSettingsSlots + 1 + kBadgeWords + 1 + 3 * (kScoreGroupFields + 1);

// The record's fields: the text between one "|" and the next. As with splitting the text at
// every "|", the trailing separator gives a last, empty field and an empty text one field. Only
// the fields that can be read are found; Count stops one past them.
class Fields {
   public:
    explicit Fields(const String& text) : units_(text.Data()), length_(text.Length()) {
        for (int i = 0; i < length_ && count_ <= kFieldsRead; ++i) {
            if (units_[i] == '|') starts_[count_++] = i + 1;
        }
    }
    int Count() const { return count_; }
    // The field's integer value as String::ToInt reads a text: atoi of the low bytes of its
    // first 63 units (its leading number, else 0). Read in place: the fields are many.
    int Value(int i) const {
        int end = i + 1 < count_ ? starts_[i + 1] - 1 : length_;
        char low[64];
        int n = std::min(end - starts_[i], 63);
        for (int k = 0; k < n; ++k) low[k] = char(units_[starts_[i] + k] & 0xff);
        low[n] = 0;
        return atoi(low);
    }

   private:
    const Char* units_;
    int length_;
    int count_ = 1;
    std::array<int, kFieldsRead + 1> starts_{};  // where field i starts; the first at 0
};

void ResetSettings(Values* v) {
    v->settings.fill(0);
    v->settings[kSetSound] = 1;
}

SectionRead ReadSettings(const Fields& fields, Values* v, int* p) {
    if (fields.Count() < kSettingsSlots + 1) return kSkipped;
    for (int i = 0; i < kSettingsSlots; ++i) v->settings[i] = fields.Value(i);
    *p = kSettingsSlots + 1;
    if (SettingsSum(*v) == fields.Value(kSettingsSlots)) return kLoaded;
    ResetSettings(v);
    return kReset;
}

SectionRead ReadBadges(const Fields& fields, Values* v, int* p) {
    if (*p + kBadgeWords >= fields.Count()) return kSkipped;
    int sum = 0;
    for (int g = 0; g < kBadgeWords; ++g) {
        int word = fields.Value(*p + g);
        for (int j = 0; j < 32; ++j) v->badges[32 * g + j] = ((unsigned(word) >> j) & 1u) != 0;
        sum = Add(sum, word);
    }
    int stored = fields.Value(*p + kBadgeWords);
    *p += kBadgeWords + 1;
    if (sum == stored) return kLoaded;
    v->badges.fill(false);
    return kReset;
}

SectionRead ReadScoreGroup(const Fields& fields, Values* v, int* p, int g) {
    if (*p + kScoreGroupFields >= fields.Count()) return kSkipped;
    for (int j = 0; j < 10; ++j) {
        v->scores[10 * g + j] = fields.Value(*p + 2 * j);
        v->scores[10 * g + j + 30] = fields.Value(*p + 2 * j + 1);
    }
    int stored = fields.Value(*p + kScoreGroupFields);
    *p += kScoreGroupFields + 1;
    if (ScoreGroupSum(*v, g) == stored) return kLoaded;
    for (int j = 0; j < 10; ++j) {
        v->scores[10 * g + j] = 0;
        v->scores[10 * g + j + 30] = 0;
    }
    return kReset;
}

}  // namespace

SectionReads Read(const String& text, Values* v) {
    Fields fields(text);
    SectionReads reads{};
    int p = 0;  // the next field; settings that were skipped leave it at the start
    reads[kSectionSettings] = ReadSettings(fields, v, &p);
    reads[kSectionBadges] = ReadBadges(fields, v, &p);
    for (int g = 0; g < kSections - kSectionScores1; ++g)
        reads[kSectionScores1 + g] = ReadScoreGroup(fields, v, &p, g);
    return reads;
}

void Repair(std::array<int, kSettingsSlots>* settings, bool ouya) {
    for (const Floor& r : kFloors) {
        if ((*settings)[r.slot] < r.below) (*settings)[r.slot] = r.value;
    }
    if (!ouya) (*settings)[kSetOverscan] = 1;  // the desktop keeps no border
}

String ReadLine(int s, SectionRead read) {
    static const char* const kLoadedLines[kSections] = {
        "Settings Loaded", "Badges Loaded", "Highscore 0 Loaded", "Highscore 1 Loaded", "Highscore 2 Loaded"};
    static const char* const kResetLines[kSections] = {
        "Settings Checksum Invalid", "Badge Checksum Invalid", "Highscore 0 Checksum Invalid",
        "Highscore 1 Checksum Invalid", "Highscore 2 Checksum Invalid"};
    switch (read) {
        case kLoaded:
            return String(kLoadedLines[s]);
        case kReset:
            return String(kResetLines[s]);
        case kSkipped:
            break;
    }
    return String();
}

}  // namespace record

// ===== The game's p_Save and p_Load =========================================================

namespace {

record::Values TakeValues(const c_MyApp* app) {
    record::Values v;
    for (int i = 0; i < kSettingsSlots; ++i) v.settings[i] = app->m_Settings[i];
    for (int i = 0; i < record::kBadges; ++i) v.badges[i] = app->m_Badges[i];
    for (int i = 0; i < record::kScoreEntries; ++i) v.scores[i] = app->m_HighScores[i];
    return v;
}

void PutValues(const record::Values& v, c_MyApp* app) {
    for (int i = 0; i < kSettingsSlots; ++i) app->m_Settings[i] = v.settings[i];
    for (int i = 0; i < record::kBadges; ++i) app->m_Badges[i] = v.badges[i];
    for (int i = 0; i < record::kScoreEntries; ++i) app->m_HighScores[i] = v.scores[i];
}

// How each section is named to the player when it goes back to its defaults.
const char* const kSectionNames[record::kSections] = {"settings", "badges", "difficulty 1 scores",
                                                      "difficulty 2 scores", "difficulty 3 scores"};

// The sections that were not loaded, as "a", "a and b" or "a, b and c".
String ResetSections(const record::SectionReads& reads) {
    String names;
    int left = 0;
    for (record::SectionRead r : reads) left += r != record::kLoaded;
    for (int s = 0; s < record::kSections; ++s) {
        if (reads[s] == record::kLoaded) continue;
        --left;
        names += String(kSectionNames[s]) + String(left > 1 ? ", " : left == 1 ? " and " : "");
    }
    return names;
}

// A record that is there but could not be read whole is set aside before the first save
// replaces it, so nothing that could be recovered from it is lost, and the player is told.
void ReportDamagedRecord(const record::SectionReads& reads, bool empty) {
    String line = String(empty ? "The saved record was empty: " : "The saved record was damaged: ") +
                  ResetSections(reads) + String(" went back to their defaults");
    if (!empty) {
        String copy = ko_app_KeepDamagedState();
        line += copy.Length() > 0 ? String("; the damaged record is kept in ") + copy
                                  : String("; no copy of the damaged record could be kept");
    }
    koPrintError(line);
}

bool AllLoaded(const record::SectionReads& reads) {
    for (record::SectionRead r : reads) {
        if (r != record::kLoaded) return false;
    }
    return true;
}

}  // namespace

int c_MyApp::p_Save() {
    String s = record::Write(TakeValues(this));
    if (DebugMode == 1) koPrint(s);
    ko_app_SaveState(s);
    return 0;
}

// Sections missing from the record keep the values in place (the defaults at start-up). A
// record that was never saved (the first start) is not a damaged one.
int c_MyApp::p_Load() {
    String text = ko_app_LoadState();
    if (DebugMode == 1) koPrint(text);

    record::Values v = TakeValues(this);
    record::SectionReads reads = record::Read(text, &v);
    record::Repair(&v.settings, isOuya == 1);
    PutValues(v, this);
    overscan = isOuya == 1 ? float(m_Settings[kSetOverscan]) : 0.0f;

    for (int s = 0; s < record::kSections; ++s) {
        String line = record::ReadLine(s, reads[s]);
        if (line.Length() > 0) koPrint(line);
    }
    if (!AllLoaded(reads) && ko_app_HasState()) ReportDamagedRecord(reads, text.Length() == 0);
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
