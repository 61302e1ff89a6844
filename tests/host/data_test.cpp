// Game paths, whole-file reading and the state file, each test in its own working directory.
// Depends on host/data.h, host/game_host.h, port/data_path.h (the fix-up the host's paths meet).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "host/data.h"
#include "port/data_path.h"
#include "host/game_host.h"
#include "tests/common/files.h"

namespace {

// A host game that maps game paths like the real hosts do.
class FileGame : public KoGame {
   public:
    String PathToFilePath(String path) override { return ko_host_GamePathToFilePath(path); }
};

String Units(std::initializer_list<Char> units) {
    std::vector<Char> v(units);
    return String(v.data(), static_cast<int>(v.size()));
}

TEST(GamePaths, FixDataPath) {
    const char* cases[][2] = {
        {"graphics/hero.png", "vesper://data/graphics/hero.png"},
        {"vesper://data/x.png", "vesper://data/x.png"},
        {"a/b:/c", "vesper://data/a/b:/c"},  // ":/" present, but not at the first "/"
        {"C:/x.txt", "C:/x.txt"},
        {"./x", "./x"},
        {"/x", "/x"},
        {"", "vesper://data/"},
    };
    for (auto& c : cases) EXPECT_EQ(ko_data_FixDataPath(c[0]).ToUtf8(), c[1]) << c[0];
}

TEST(GamePaths, MappingToDiskPaths) {
    const char* cases[][2] = {
        {"vesper://data/a.png", "./data/a.png"},
        {"vesper://internal/s.txt", "./internal/s.txt"},
        {"vesper://external/s.txt", "./external/s.txt"},
        {"vesper://data", ""},                   // no slash after the root: no file
        {"vesper://other/x", ""},                // unknown root: no file
        {"Vesper://data/x", "Vesper://data/x"},  // prefixes are case-sensitive
        {"C:/x.txt", "C:/x.txt"},
        {"/x", "/x"},
        {"./x", "./x"},
    };
    for (auto& c : cases) EXPECT_EQ(ko_host_GamePathToFilePath(c[0]).ToUtf8(), c[1]) << c[0];
}

TEST(Files, OpenFileGoesThroughTheMapping) {
    testfs::ScratchDir dir;
    mkdir("data", 0755);
    testfs::WriteFile("data/a.png", "png");
    FileGame game;
    FILE* f = game.OpenFile("vesper://data/a.png", "rb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_EQ(game.OpenFile("vesper://data", "rb"), nullptr);
    EXPECT_EQ(game.OpenFile("vesper://other/a.png", "rb"), nullptr);
    EXPECT_EQ(game.OpenFile("vesper://data/missing.png", "rb"), nullptr);
}

// The music reads its file at offsets of its own choosing: any order, past the end, and a
// forked copy reading the same file moves nothing the parent reads next.
TEST(Files, ReadFilesReadAtAnyOffsetThroughTheMapping) {
    testfs::ScratchDir dir;
    mkdir("data", 0755);
    testfs::WriteFile("data/m.ogg", "0123456789");
    FileGame game;
    EXPECT_EQ(game.OpenReadFile("vesper://data/missing.ogg"), nullptr);
    EXPECT_EQ(game.OpenReadFile("vesper://other/m.ogg"), nullptr);
    std::unique_ptr<KoReadFile> file(game.OpenReadFile("vesper://data/m.ogg"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Size(), 10);
    char got[8] = {};
    EXPECT_EQ(file->ReadAt(6, got, 8), 4);
    EXPECT_EQ(std::string(got, 4), "6789");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(file->ReadAt(0, got, 8) == 8 ? 0 : 1);
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(file->ReadAt(2, got, 3), 3);
    EXPECT_EQ(std::string(got, 3), "234");
    EXPECT_EQ(file->ReadAt(10, got, 3), 0) << "past the end";
}

TEST(Files, LoadDataReadsWholeFilesOfAnySize) {
    testfs::ScratchDir dir;
    FileGame game;
    for (size_t size : {size_t(0), size_t(1), size_t(4095), size_t(4096), size_t(4097), size_t(20000)}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
        testfs::WriteFile("blob", bytes);
        int length = -1;
        unsigned char* data = game.LoadData("blob", &length);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(length, static_cast<int>(size));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), bytes);
        free(data);
    }
    int untouched = 77;
    EXPECT_EQ(game.LoadData("missing", &untouched), nullptr);
    EXPECT_EQ(untouched, 77);
    EXPECT_EQ(game.LoadString("missing").Length(), 0);
}

// Each 16-bit unit is encoded on its own (a surrogate pair gives two three-byte sequences), with
// no byte-order mark; loading gives the text back.
TEST(StateFile, SavesUtf8AndLoadsItBack) {
    struct Case {
        String text;
        std::string bytes;
        bool roundTrips;
    };
    const Case cases[] = {
        {"", "", true},
        {"score=10", "score=10", true},
        {Units({0xE9}), "\xC3\xA9", true},
        {Units({0x7FF, 0x800}), "\xDF\xBF\xE0\xA0\x80", true},
        {Units({0x20AC}), "\xE2\x82\xAC", true},
        {Units({0xD83D, 0xDE00}), "\xED\xA0\xBD\xED\xB8\x80", false},
    };
    testfs::ScratchDir dir;
    KoGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        ASSERT_EQ(game.SaveState(c.text), 0);
        EXPECT_EQ(testfs::ReadFile(".vesperstate"), c.bytes);
        if (c.roundTrips) {
            EXPECT_TRUE(game.LoadState() == c.text);
        }
    }
    EXPECT_FALSE(testfs::FileExists(".vesperstate.tmp"));
}

TEST(StateFile, LoadSkipsTheByteOrderMarkAndMissingFileIsEmpty) {
    testfs::ScratchDir dir;
    KoGame game;
    EXPECT_EQ(game.LoadState().Length(), 0);
    testfs::WriteFile(".vesperstate", "\xEF\xBB\xBFhi");
    EXPECT_EQ(game.LoadState().ToUtf8(), "hi");
}

// Every failure leaves the previous record whole.
TEST(StateFile, FailuresKeepThePreviousRecord) {
    testfs::ScratchDir dir;
    KoGame game;
    ASSERT_EQ(game.SaveState("old record"), 0);

    mkdir(".vesperstate.tmp", 0755);  // the temporary file cannot be created
    EXPECT_EQ(game.SaveState("new record"), -1);
    EXPECT_EQ(testfs::ReadFile(".vesperstate"), "old record");
    rmdir(".vesperstate.tmp");

    // A full disk, in a child process limited to 64-byte files.
    pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(game.SaveState(String(std::string(5000, 'x').c_str())) == -2 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "short write not reported as -2";
    EXPECT_EQ(testfs::ReadFile(".vesperstate"), "old record");
    EXPECT_FALSE(testfs::FileExists(".vesperstate.tmp"));
}

TEST(StateFile, FailedRenameIsReported) {
    testfs::ScratchDir dir;
    KoGame game;
    mkdir(".vesperstate", 0755);  // a non-empty folder where the record should go
    testfs::WriteFile(".vesperstate/keep", "x");
    EXPECT_EQ(game.SaveState("record"), -2);
    EXPECT_FALSE(testfs::FileExists(".vesperstate.tmp"));
}

TEST(Date, FillsAsManyFieldsAsTheArrayHolds) {
    KoGame game;
    Array<int> date(9);
    for (int i = 0; i < 9; ++i) date[i] = -5;
    game.GetDate(date);
    EXPECT_GE(date[0], 2024);
    EXPECT_TRUE(date[1] >= 1 && date[1] <= 12);
    EXPECT_TRUE(date[2] >= 1 && date[2] <= 31);
    EXPECT_TRUE(date[3] >= 0 && date[3] <= 23);
    EXPECT_TRUE(date[4] >= 0 && date[4] <= 59);
    EXPECT_TRUE(date[5] >= 0 && date[5] <= 60);
    EXPECT_EQ(date[6], 0);
    EXPECT_EQ(date[7], -5);
    EXPECT_EQ(date[8], -5);

    Array<int> year(1);
    game.GetDate(year);
    EXPECT_EQ(year[0], date[0]);
}

}  // namespace
