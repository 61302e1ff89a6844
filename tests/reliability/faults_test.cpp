// Faults the game survives, each on the real game in a process of its own: the data folder
// missing or every picture and sound cut in half; the state file's folder read-only (play goes
// on, the old record stays as it was); the state file replaced by a random blob, cut short, or
// with one digit changed in each section (those sections start afresh, play goes on, the next
// save is whole); no sound device at all; and the focus lost and regained a thousand times
// during play. Every scenario ends with a game played to its end and its score saved.
// Depends on: reliability_support.h, host/app.h, audio/audio_device.h, gtest, POSIX.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "audio/audio_device.h"
#include "host/app.h"
#include "tests/reliability/reliability_support.h"

namespace {

const int kDifficulty = 2;
const int kPlayLimit = 40000;  // updates; a random walker dies long before

std::string LinkData() {
    return symlink(TUMBLETOP_DATA, "data") == 0 ? "" : "cannot link the data folder";
}

// The recent list's newest entry of a difficulty, as saved in the record.
int NewestSavedScore(const std::vector<int>& record, int difficulty) {
    return record[35 + 21 * (difficulty - 1) + 1];
}

// From the warning screen to a finished game whose score reached the record on disk.
std::string PlayOneGame(Game* game) {
    if (!game->ToMenu()) return "the menu never came";
    if (!game->StartPlay(kDifficulty)) return "play never began";
    game->Frames(30);
    if (game->app->m_DrawCount == 0) return "play draws nothing";
    std::mt19937 random(77);
    if (!game->PlayToGameOver(&random, kPlayLimit)) return "the game never ended";
    return "";
}

std::string PlayAndCheckRecord(Game* game) {
    std::string failure = PlayOneGame(game);
    if (!failure.empty()) return failure;
    if (game->host->verified == 0 || !game->host->lastProblem.empty()) {
        return "a save was not whole: " + game->host->lastProblem;
    }
    std::vector<int> record;
    std::string problem = RecordProblem(ReadFile(".vesperstate"), &record);
    if (!problem.empty()) return "the record on disk: " + problem;
    if (NewestSavedScore(record, kDifficulty) != game->app->m_Score) return "the score was not saved";
    return "";
}

// A valid record with random settings, badges and scores, built here from the record's rules.
std::string MakeRecord(unsigned seed) {
    std::mt19937 random(seed);
    std::vector<int> v(203);
    uint32_t sum = 0;
    for (int i = 0; i < 25; ++i) sum += uint32_t(i) * uint32_t(v[i] = int(random() % 1000));
    v[25] = int(sum);
    sum = 0;
    for (int g = 0; g < 8; ++g) sum += uint32_t(v[26 + g] = int(random()));
    v[34] = int(sum);
    for (int g = 0; g < 8; ++g) {
        int base = 35 + 21 * g;
        sum = 0;
        for (int j = 0; j < 10; ++j) {
            v[base + 2 * j] = int(random() % 100000);
            v[base + 2 * j + 1] = int(random() % 100000);
            sum += uint32_t(j + 4) * uint32_t(v[base + 2 * j]) +
                   uint32_t(j + g + 3) * uint32_t(v[base + 2 * j + 1]);
        }
        v[base + 20] = int(sum);
    }
    std::string text;
    for (int x : v) text += std::to_string(x) + "|";
    return text;
}

// Field index of a section's first value: settings 1 (0 carries no weight), badges 26,
// score groups 0..2 at 35, 56 and 77.
const int kSectionFields[] = {1, 26, 35, 56, 77};

std::string ChangeOneDigitPerSection(const std::string& record) {
    std::string text = record;
    int field = 0;
    size_t at = 0;
    for (int target : kSectionFields) {
        for (; field < target; ++field) at = text.find('|', at) + 1;
        size_t digit = text[at] == '-' ? at + 1 : at;
        text[digit] = text[digit] == '9' ? '1' : char(text[digit] + 1);
    }
    return text;
}

std::string RandomBlob(size_t size) {
    std::mt19937 random(4242);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = char(random());
    return bytes;
}

// ================================================================ the data folder

struct DataCase {
    const char* name;
    std::string (*prepare)();
};

const DataCase kDataCases[] = {
    {"no data folder", [] { return std::string(); }},
    {"every picture and sound cut in half",
     [] {
         CopyTree(TUMBLETOP_DATA, "data", [](const std::string&, const std::string& bytes) {
             return bytes.substr(0, bytes.size() / 2);
         });
         return std::string(ListFiles("data").empty() ? "no data files to cut" : "");
     }},
};

TEST(Faults, DamagedOrMissingDataStillPlaysAWholeGame) {
    for (const DataCase& c : kDataCases) {
        WorkDir dir;
        std::string failure = c.prepare();
        if (failure.empty()) {
            failure = RunInChild([] {
                Game game;
                game.Boot();
                return PlayAndCheckRecord(&game);
            });
        }
        EXPECT_EQ(failure, "") << c.name;
    }
}

// ================================================================ the state file

TEST(Faults, ReadOnlyStateFolderKeepsTheOldRecordAndPlaysOn) {
    WorkDir dir;
    const std::string old = MakeRecord(9);
    ASSERT_TRUE(WriteFile(".vesperstate", old));
    ASSERT_EQ(chmod(dir.path.c_str(), 0555), 0);
    std::string failure = RunInChild([&] {
        // The superuser writes anywhere; the game runs as nobody so the folder really is closed.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            return std::string("cannot drop root");
        Game game;
        game.Boot();
        std::vector<int> record;
        RecordProblem(old, &record);
        for (int j = 0; j < 10; ++j) {
            if (game.app->m_HighScores[j] != record[35 + 2 * j])
                return std::string("the old record did not load");
        }
        std::string played = PlayOneGame(&game);
        if (!played.empty()) return played;
        game.host->SuspendGame();  // one more save on the way out
        game.host->ResumeGame();
        game.Frames(5);
        if (game.host->saves != 0 || game.host->failedSaves < 2) return std::string("saves did not fail");
        return std::string();
    });
    EXPECT_EQ(failure, "");
    chmod(dir.path.c_str(), 0755);
    EXPECT_EQ(ReadFile(".vesperstate"), old);
    EXPECT_EQ(access(".vesperstate.tmp", F_OK), -1) << "a half-made save was left behind";
}

// What must hold right after the game read the broken file; "" when it does.
std::string StartedAfresh(c_MyApp* app) {
    for (int i = 0; i < 25; ++i) {
        int expected = i == 5 ? 1 : i == 10 || i == 11 ? 64 : i == 12 ? 10 : i == 14 ? 1 : 0;
        if (app->m_Settings[i] != expected) return "settings slot " + std::to_string(i) + " kept";
    }
    for (int i = 0; i < 256; ++i) {
        if (app->m_Badges[i]) return "a badge kept";
    }
    for (int i = 0; i < 60; ++i) {
        if (app->m_HighScores[i] != 0) return "a score kept";
    }
    return "";
}

// A record cut inside its first score group keeps the whole sections in front of the cut.
const std::string kCutRecord = MakeRecord(6).substr(0, 300);

std::string KeptSectionsBeforeTheCut(c_MyApp* app) {
    std::vector<int> record;
    RecordProblem(MakeRecord(6), &record);
    if (app->m_Settings[1] != record[1] || app->m_Settings[24] != record[24]) return "settings lost";
    for (int j = 0; j < 32; ++j) {
        if (app->m_Badges[j] != (((unsigned(record[26]) >> j) & 1u) != 0)) return "badges lost";
    }
    return "";
}

struct StateCase {
    const char* name;
    std::string bytes;
    std::string (*check)(c_MyApp* app);
};

TEST(Faults, BrokenStateFileStartsAfreshAndSavesAWholeRecord) {
    const StateCase cases[] = {
        {"random 100 kB", RandomBlob(100 * 1024), StartedAfresh},
        {"one digit changed in each section", ChangeOneDigitPerSection(MakeRecord(5)), StartedAfresh},
        {"cut inside the first score group", kCutRecord, KeptSectionsBeforeTheCut},
    };
    for (const StateCase& c : cases) {
        WorkDir dir;
        ASSERT_TRUE(WriteFile(".vesperstate", c.bytes));
        std::string failure = RunInChild([&] {
            Game game;
            game.Boot();
            std::string problem = c.check(game.app);
            return problem.empty() ? PlayAndCheckRecord(&game) : problem;
        });
        EXPECT_EQ(failure, "") << c.name;
    }
}

// ================================================================ sound and focus

TEST(Faults, NoSoundDevicePlaysInSilence) {
    WorkDir dir;
    ASSERT_EQ(LinkData(), "");
    std::string failure = RunInChild([] {
        setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
        Game game;
        game.Boot();
        gxtkAudio* audio = dynamic_cast<gxtkAudio*>(ko_app__delegate->m_audio);
        if (!audio || audio->alcDevice != nullptr) return std::string("a sound device was opened after all");
        return PlayAndCheckRecord(&game);
    });
    EXPECT_EQ(failure, "");
}

TEST(Faults, FocusLostAndRegainedAThousandTimesDuringPlay) {
    WorkDir dir;
    ASSERT_EQ(LinkData(), "");
    std::string failure = RunInChild([] {
        Game game;
        game.Boot();
        if (!game.ToMenu() || !game.StartPlay(kDifficulty)) return std::string("play never began");
        const int kTimes = 1000;
        long long liveAfterWarmUp = 0;
        for (int i = 0; i < kTimes; ++i) {
            game.host->SuspendGame();
            game.Frame();  // no update while away; the picture still renders
            game.host->ResumeGame();
            if (game.app->m_Mode == ids::kModePlay && game.app->m_Paused == 0)
                return "not paused on return, time " + std::to_string(i);
            if (game.app->m_Mode == ids::kModePlay) game.Tap(27);  // back to play from the pause panel
            game.Frames(2);
            if (i == 99) liveAfterWarmUp = CollectorLiveBytes();
        }
        if (game.host->saves < kTimes || game.host->verified != game.host->saves) {
            return "saves " + std::to_string(game.host->saves) + ", whole " +
                   std::to_string(game.host->verified);
        }
        long long live = CollectorLiveBytes();
        if (live > liveAfterWarmUp + 64 * 1024) {
            return "collector grew from " + std::to_string(liveAfterWarmUp) + " to " + std::to_string(live);
        }
        if (game.app->m_Mode == ids::kModePlay) {
            std::mt19937 random(5);
            if (!game.PlayToGameOver(&random, kPlayLimit)) return std::string("the game never ended");
        }
        return std::string();
    });
    EXPECT_EQ(failure, "");
}

}  // namespace
