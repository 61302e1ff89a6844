// The saved record: a save read back gives the same settings, badges and scores with one
// "Loaded" line per section; a changed field breaks only its own section's checksum; the
// repairs after loading; the badge words' sign bit; a damaged record kept aside and reported;
// entering a finished score into the lists.
// Depends on: tests/common/play_world.h, tests/common/files.h, host/app.h (the stored state),
// gtest.
#include <gtest/gtest.h>

#include <unistd.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "host/app.h"
#include "tests/common/files.h"
#include "tests/common/play_world.h"

namespace {

const std::vector<std::string> kAllLoaded = {"Settings Loaded", "Badges Loaded", "Highscore 0 Loaded",
                                             "Highscore 1 Loaded", "Highscore 2 Loaded"};

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Loads the stored record and returns the lines it printed.
std::vector<std::string> Load(c_MyApp* app) {
    testing::internal::CaptureStdout();
    app->p_Load();
    return SplitLines(testing::internal::GetCapturedStdout());
}

std::vector<std::string> StoredParts() {
    std::string text = ko_app_LoadState().ToUtf8();
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1) {
        parts.push_back(text.substr(start, bar - start));
    }
    EXPECT_EQ(start, text.size()) << "the record ends with a separator";
    return parts;
}

void Store(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& p : parts) text += p + "|";
    ko_app_SaveState(String(text.c_str()));
}

// Settings that survive the repairs on a desktop build.
void SetSettings(c_MyApp* app) {
    for (int i = 0; i < 25; ++i) app->m_Settings[i] = i * 1000 - 7;
    app->m_Settings[3] = -123456789;
    app->m_Settings[24] = 2000000000;  // its weighted sum wraps
    app->m_Settings[14] = 1;
}

void ClearEverything(c_MyApp* app) {
    for (int i = 0; i < 25; ++i) app->m_Settings[i] = 0;
    for (int i = 0; i < 256; ++i) app->m_Badges[i] = false;
    for (int i = 0; i < 150; ++i) app->m_HighScores[i] = 0;
}

class Record : public ::testing::Test {
   protected:
    void SetUp() override {
        app = PlayWorld::Get().app;
        ClearEverything(app);
        SetSettings(app);
        for (int b : {0, 31, 100, 255}) app->m_Badges[b] = true;
        for (int i = 0; i < 60; ++i) app->m_HighScores[i] = 1000 * (60 - i);
        app->m_HighScores[0] = 2147483647;  // weighted sums wrap
        saved.assign(app->m_HighScores.Data(), app->m_HighScores.Data() + 60);
        app->p_Save();
    }
    c_MyApp* app = nullptr;
    std::vector<int> saved;
};

TEST_F(Record, SaveThenLoadGivesTheSameValues) {
    EXPECT_EQ(StoredParts().size(), 203u);
    ClearEverything(app);
    EXPECT_EQ(Load(app), kAllLoaded);

    for (int i = 0; i < 25; ++i) {
        int want = i * 1000 - 7;
        if (i == 3) want = -123456789;
        if (i == 24) want = 2000000000;
        if (i == 14) want = 1;
        EXPECT_EQ(app->m_Settings[i], want) << "slot " << i;
    }
    for (int b = 0; b < 256; ++b) EXPECT_EQ(app->m_Badges[b], b == 0 || b == 31 || b == 100 || b == 255) << b;
    for (int i = 0; i < 60; ++i) EXPECT_EQ(app->m_HighScores[i], saved[i]) << i;
}

struct Tamper {
    std::string name;
    int part;
    std::vector<std::string> lines;
};

class RecordTamper : public Record, public ::testing::WithParamInterface<Tamper> {};

TEST_P(RecordTamper, OnlyTheChangedSectionIsReset) {
    const Tamper& t = GetParam();
    std::vector<std::string> parts = StoredParts();
    parts[t.part] = std::to_string(std::stoll(parts[t.part]) + 1);
    Store(parts);
    ClearEverything(app);
    EXPECT_EQ(Load(app), t.lines);

    bool settingsOk = t.lines[0] == "Settings Loaded";
    EXPECT_EQ(app->m_Settings[7], settingsOk ? 6993 : 0);
    EXPECT_EQ(app->m_Settings[5], settingsOk ? 4993 : 1);
    EXPECT_EQ(app->m_Badges[31], t.lines[1] == "Badges Loaded");
    for (int g = 0; g < 3; ++g) {
        bool ok = t.lines[2 + g] == "Highscore " + std::to_string(g) + " Loaded";
        EXPECT_EQ(app->m_HighScores[10 * g + 4], ok ? saved[10 * g + 4] : 0) << g;
        EXPECT_EQ(app->m_HighScores[10 * g + 34], ok ? saved[10 * g + 34] : 0) << g;
    }
}

std::vector<std::string> With(int index, const std::string& line) {
    std::vector<std::string> lines = kAllLoaded;
    lines[index] = line;
    return lines;
}

// Record layout: settings at 0..25, badge words at 26..34, score group g at 35 + 21 g.
INSTANTIATE_TEST_SUITE_P(
    Parts, RecordTamper,
    ::testing::Values(Tamper{"SettingsSlot0HasNoWeight", 0, kAllLoaded},
                      Tamper{"SettingsSlot7", 7, With(0, "Settings Checksum Invalid")},
                      Tamper{"SettingsChecksum", 25, With(0, "Settings Checksum Invalid")},
                      Tamper{"BadgeWord3", 29, With(1, "Badge Checksum Invalid")},
                      Tamper{"BadgeChecksum", 34, With(1, "Badge Checksum Invalid")},
                      Tamper{"Group0Best", 35 + 2, With(2, "Highscore 0 Checksum Invalid")},
                      Tamper{"Group1Recent", 56 + 7, With(3, "Highscore 1 Checksum Invalid")},
                      Tamper{"Group2Checksum", 77 + 20, With(4, "Highscore 2 Checksum Invalid")},
                      Tamper{"Group3IsNeverRead", 98 + 3, kAllLoaded}),
    [](const ::testing::TestParamInfo<Tamper>& info) { return info.param.name; });

TEST_F(Record, RepairsAfterLoading) {
    struct {
        int slot, stored, read;
    } cases[] = {{12, 7, 10}, {12, 8, 8},  {10, 63, 64}, {10, 64, 64},
                 {11, 0, 64}, {14, 50, 1}, {14, -3, 1},  {14, 0, 1}};
    for (const auto& t : cases) {
        SetSettings(app);
        app->m_Settings[t.slot] = t.stored;
        app->p_Save();
        app->m_Settings[t.slot] = 12345;
        EXPECT_EQ(Load(app), kAllLoaded);
        EXPECT_EQ(app->m_Settings[t.slot], t.read) << "slot " << t.slot << " stored " << t.stored;
    }
}

TEST_F(Record, NoStoredStateKeepsTheDefaultsAndRepairsThem) {
    ko_app_SaveState(String(""));
    app->m_Settings[12] = 3;
    app->m_Settings[14] = 9;
    EXPECT_EQ(Load(app), std::vector<std::string>{});
    EXPECT_EQ(app->m_Settings[12], 10);
    EXPECT_EQ(app->m_Settings[14], 1);
    EXPECT_EQ(app->m_Settings[7], 6993);
    EXPECT_TRUE(app->m_Badges[31]);
    EXPECT_EQ(app->m_HighScores[4], saved[4]);
}

TEST_F(Record, BadgeFlag31AloneIsTheSignBit) {
    for (int i = 0; i < 256; ++i) app->m_Badges[i] = false;
    app->m_Badges[31] = true;
    app->p_Save();
    std::vector<std::string> parts = StoredParts();
    EXPECT_EQ(parts[26], "-2147483648");
    for (int g = 1; g < 8; ++g) EXPECT_EQ(parts[26 + g], "0");
    EXPECT_EQ(parts[34], "-2147483648");
    app->m_Badges[31] = false;
    EXPECT_EQ(Load(app), kAllLoaded);
    EXPECT_TRUE(app->m_Badges[31]);
    EXPECT_FALSE(app->m_Badges[30]);
}

// What a player may find in the state file: no file (a first start), a whole record, or one
// damaged in some way.
enum class Stored { kMissing, kWhole, kEmpty, kRandomBytes, kBadgeChecksumWrong, kCutShort };

std::string StoredBytes(Stored stored, const std::string& whole) {
    std::vector<std::string> parts;
    switch (stored) {
        case Stored::kMissing:
        case Stored::kEmpty:
            return "";
        case Stored::kWhole:
            return whole;
        case Stored::kRandomBytes: {
            std::mt19937 random(7);
            std::string bytes(2000, '\0');
            for (char& b : bytes) b = char(random());
            return bytes;
        }
        case Stored::kBadgeChecksumWrong:
            parts = StoredParts();
            parts[34] = std::to_string(std::stoll(parts[34]) + 1);
            break;
        case Stored::kCutShort:  // inside score group 1 (fields 56..76)
            parts = StoredParts();
            parts.resize(66);
            break;
    }
    std::string text;
    for (const std::string& p : parts) text += p + "|";
    return stored == Stored::kCutShort ? text + "12" : text;
}

std::string Cwd() {
    char path[4096];
    return getcwd(path, sizeof path) ? path : "";
}

struct DamageCase {
    std::string name;
    Stored stored;
    std::string reset;  // the sections the line names; empty when there is no line
    bool copied;        // whether the file is kept beside the record
};

const char* const kAllSections =
    "settings, badges, difficulty 1 scores, difficulty 2 scores and difficulty 3 scores";

class DamagedRecord : public Record, public ::testing::WithParamInterface<DamageCase> {};

// A record that cannot be read whole is kept once beside it before the first save replaces it,
// and one line on standard error names the sections reset and the copy; a first start (no
// record yet) is not a damaged record.
TEST_P(DamagedRecord, IsKeptAsideAndReported) {
    const DamageCase& t = GetParam();
    std::string bytes = StoredBytes(t.stored, testfs::ReadFile(".vesperstate"));
    if (t.stored == Stored::kMissing) {
        unlink(".vesperstate");
    } else {
        testfs::WriteFile(".vesperstate", bytes);
    }
    testfs::WriteFile(".vesperstate.damaged", "an older copy");
    ClearEverything(app);

    testing::internal::CaptureStderr();
    Load(app);
    std::string said = testing::internal::GetCapturedStderr();

    std::string line;
    if (!t.reset.empty()) {
        line = std::string(t.stored == Stored::kEmpty ? "The saved record was empty: "
                                                      : "The saved record was damaged: ") +
               t.reset + " went back to their defaults";
        if (t.copied) line += "; the damaged record is kept in " + Cwd() + "/.vesperstate.damaged";
        line += "\n";
    }
    EXPECT_EQ(said, line);
    EXPECT_EQ(testfs::ReadFile(".vesperstate.damaged"), t.copied ? bytes : "an older copy");

    // The sections named went back to their defaults (the others are the Record tests' concern).
    auto reset = [&](const std::string& section) { return t.reset.find(section) != std::string::npos; };
    EXPECT_TRUE(!reset("settings") || app->m_Settings[7] == 0);
    EXPECT_TRUE(!reset("badges") || !app->m_Badges[31]);
    for (int g = 0; g < 3; ++g) {
        EXPECT_TRUE(!reset("difficulty " + std::to_string(g + 1) + " scores") ||
                    app->m_HighScores[10 * g + 4] == 0)
            << g;
    }

    app->p_Save();  // the first save replaces the record, not the copy
    EXPECT_EQ(testfs::ReadFile(".vesperstate.damaged"), t.copied ? bytes : "an older copy");
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, DamagedRecord,
    ::testing::Values(
        DamageCase{"MissingIsAFirstStart", Stored::kMissing, "", false},
        DamageCase{"Whole", Stored::kWhole, "", false},
        DamageCase{"EmptyHasNothingToKeep", Stored::kEmpty, kAllSections, false},
        // Its fields are no numbers and read as 0, and an empty badge section's
        // checksum is 0: the badges read as none earned, the rest goes back.
        DamageCase{"RandomBytes", Stored::kRandomBytes,
                   "settings, difficulty 1 scores, difficulty 2 scores and difficulty 3 scores", true},
        DamageCase{"OneChecksumWrong", Stored::kBadgeChecksumWrong, "badges", true},
        DamageCase{"CutShort", Stored::kCutShort, "difficulty 2 scores and difficulty 3 scores", true}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

struct EntryCase {
    std::string name;
    int difficulty;
    std::vector<int> best;  // the rest of the ten are 0
    int score;
    std::string nth;  // what the game-over panel reports
    std::vector<int> bestAfter;
};

class ScoreEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ScoreEntry, EntersTheBestAndRecentLists) {
    const EntryCase& t = GetParam();
    c_MyApp* app = PlayWorld::Get().app;
    ClearEverything(app);
    int base = 10 * (t.difficulty - 1);
    for (size_t k = 0; k < t.best.size(); ++k) app->m_HighScores[base + int(k)] = t.best[k];
    for (int k = 0; k < 10; ++k) app->m_HighScores[base + 30 + k] = k + 1;
    app->m_Difficulty = t.difficulty;
    app->m_Score = t.score;

    EXPECT_EQ(app->p_MyNth().ToUtf8(), t.nth);
    app->p_LoadMenu();
    std::vector<int> bestAfter = t.bestAfter;
    bestAfter.resize(10, 0);
    std::vector<int> best(app->m_HighScores.Data() + base, app->m_HighScores.Data() + base + 10);
    EXPECT_EQ(best, bestAfter);
    std::vector<int> recent(app->m_HighScores.Data() + base + 30, app->m_HighScores.Data() + base + 40);
    EXPECT_EQ(recent, (std::vector<int>{t.score, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    std::vector<std::string> parts = StoredParts();  // and the lists were saved
    EXPECT_EQ(parts[35 + 21 * (t.difficulty - 1) + 1], std::to_string(t.score));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreEntry,
    ::testing::Values(EntryCase{"EqualGoesBelow", 2, {900, 500, 300}, 500, "3rd", {900, 500, 500, 300}},
                      EntryCase{"EqualBestIsSecond", 1, {900, 500}, 900, "2nd", {900, 900, 500}},
                      EntryCase{"BetweenTwoEntries", 1, {900, 500}, 700, "2nd", {900, 700, 500}},
                      EntryCase{"ZeroIntoEmptyListTakesNoPlace", 3, {}, 0, "", {}},
                      EntryCase{"FirstScoreIntoEmptyList", 3, {}, 1, "1st!", {1}},
                      EntryCase{"BelowAFullList",
                                2,
                                {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100},
                                50,
                                "",
                                {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}},
                      EntryCase{"TopOfAFullList",
                                3,
                                {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100},
                                1001,
                                "1st!",
                                {1001, 1000, 900, 800, 700, 600, 500, 400, 300, 200}}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

}  // namespace
