// The save's steps on the disk, watched one by one: the record is written whole and synced
// before it is renamed over the old one, and the folder is synced after the rename; a failure at
// any step leaves a whole record in place and is reported. (The kill-mid-save test cannot tell a
// synced file from one still in memory; this one sees the syncs.)
// Depends on host/state_file.h, host/game_host.h, tests/common/files.h, gtest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/game_host.h"
#include "host/state_file.h"
#include "tests/common/files.h"

namespace {

// The disk's steps, each logged, with what the disk held at the moments that count; the step
// named `fail` does its part badly (a write stops half-way, the rest do nothing) and fails.
class WatchedSteps : public KoStateFileSteps {
   public:
    std::string fail;
    std::vector<std::string> log;
    std::string tempAtSync;      // the temporary file when it was synced
    std::string recordAtFolder;  // the record when the folder was synced

    int Create(const char* path) override {
        log.push_back(std::string("create ") + path);
        return fail == "create" ? -1 : KoStateFileSteps::Create(path);
    }
    bool Write(int file, const std::string& bytes) override {
        log.push_back("write " + std::to_string(bytes.size()));
        if (fail == "write") {
            KoStateFileSteps::Write(file, bytes.substr(0, bytes.size() / 2));
            return false;
        }
        return KoStateFileSteps::Write(file, bytes);
    }
    bool SyncFile(int file) override {
        log.push_back("sync file");
        tempAtSync = testfs::ReadFile(".vesperstate.tmp");
        return fail != "sync file" && KoStateFileSteps::SyncFile(file);
    }
    bool Close(int file) override {
        log.push_back("close");
        return KoStateFileSteps::Close(file) && fail != "close";
    }
    bool Rename(const char* from, const char* to) override {
        log.push_back(std::string("rename ") + from + " " + to);
        return fail != "rename" && KoStateFileSteps::Rename(from, to);
    }
    bool SyncFolder(const char* folder) override {
        log.push_back(std::string("sync folder ") + folder);
        recordAtFolder = testfs::ReadFile(".vesperstate");
        return fail != "sync folder" && KoStateFileSteps::SyncFolder(folder);
    }
    void Remove(const char* path) override {
        log.push_back(std::string("remove ") + path);
        KoStateFileSteps::Remove(path);
    }
};

const std::string kOld = "old|record|";
const std::string kNew = "the|new|record|that|is|longer|";

TEST(StateFileSteps, WrittenWholeAndSyncedBeforeTheRenameThenTheFolder) {
    testfs::ScratchDir dir;
    testfs::WriteFile(".vesperstate", kOld);
    KoGame game;
    WatchedSteps steps;
    game.SetStateFileSteps(&steps);

    EXPECT_EQ(game.SaveState(kNew.c_str()), kStateSaved);
    const std::vector<std::string> order = {"create ./.vesperstate.tmp",
                                            "write " + std::to_string(kNew.size()),
                                            "sync file",
                                            "close",
                                            "rename ./.vesperstate.tmp ./.vesperstate",
                                            "sync folder ."};
    EXPECT_EQ(steps.log, order);
    EXPECT_EQ(steps.tempAtSync, kNew) << "every byte is in the file when it is synced";
    EXPECT_EQ(steps.recordAtFolder, kNew) << "the folder is synced after the rename";
    EXPECT_EQ(testfs::ReadFile(".vesperstate"), kNew);
}

TEST(StateFileSteps, AFailureAtAnyStepLeavesAWholeRecordAndIsReported) {
    struct Case {
        std::string step;
        int result;
        std::string record;  // what the record holds afterwards
        bool renamed;        // whether the rename was tried
    };
    const Case cases[] = {
        {"create", kStateNotCreated, kOld, false},    {"write", kStateNotWritten, kOld, false},
        {"sync file", kStateNotWritten, kOld, false}, {"close", kStateNotWritten, kOld, false},
        {"rename", kStateNotWritten, kOld, true},     {"sync folder", kStateNotDurable, kNew, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        testfs::ScratchDir dir;
        testfs::WriteFile(".vesperstate", kOld);
        KoGame game;
        WatchedSteps steps;
        steps.fail = c.step;
        game.SetStateFileSteps(&steps);

        EXPECT_EQ(game.SaveState(kNew.c_str()), c.result);
        EXPECT_EQ(testfs::ReadFile(".vesperstate"), c.record);
        EXPECT_FALSE(testfs::FileExists(".vesperstate.tmp")) << "no temporary file is left behind";
        bool renamed = false, removed = false;
        for (const std::string& step : steps.log) {
            renamed |= step.rfind("rename", 0) == 0;
            removed |= step == "remove ./.vesperstate.tmp";
        }
        EXPECT_EQ(renamed, c.renamed);
        EXPECT_EQ(removed, c.step != "create" && c.step != "sync folder");
    }
}

}  // namespace
