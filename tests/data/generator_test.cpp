// generator_test.cpp: the generator writes exactly the files the game loads, the same bytes on
// every run, and the build's own data folder matches a fresh run.
// Depends on data_fixture.h, data_tables.h, gtest.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/data/data_fixture.h"
#include "tests/data/data_tables.h"

namespace datatest {
namespace {

std::vector<std::string> ExpectedFiles() {
    std::set<std::string> files = {kDefaultFontFile, kMusicFile};
    for (auto& s : Sheets())
        for (auto& r : kResolutions) files.insert(s.stem + r.suffix + ".png");
    for (auto& s : Sounds()) files.insert(SoundFile(s.number));
    return {files.begin(), files.end()};
}

TEST(Generator, WritesEveryFileTheGameLoadsAndNothingElse) {
    ASSERT_FALSE(DataDir().empty()) << "tt_datagen failed";
    EXPECT_EQ(ListFiles(DataDir()), ExpectedFiles());
}

// Two runs, and the build's data folder, hold byte-identical files.
TEST(Generator, RunsAreByteIdentical) {
    ASSERT_FALSE(DataDir().empty());
    const std::string second = RunGenerator("second");
    ASSERT_FALSE(second.empty()) << "tt_datagen failed";
    for (const std::string& other : {second, std::string(TT_BUILD_DATA_DIR)}) {
        ASSERT_EQ(ListFiles(other), ListFiles(DataDir())) << other;
        for (const std::string& f : ListFiles(DataDir()))
            EXPECT_TRUE(ReadFile(DataDir() + "/" + f) == ReadFile(other + "/" + f))
                << f << " differs in " << other;
    }
}

}  // namespace
}  // namespace datatest
