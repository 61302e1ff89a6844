// Golden frames: the real game in a real window (GLFW host, OpenGL renderer, Mesa under Xvfb),
// walked by a fixed script through its screens (warning, loading, menu, options box, credits,
// play in a room of a fixed seed, the pause panel, game over). Each screen is read back from the
// window and must match its stored reference pixel for pixel: a hash per screen in
// golden/frames.txt, and golden/<screen>.png beside it for people to look at.
//
// On a mismatch the test writes the frame it got to <build>/tests/game/golden-actual/<screen>.png
// and a picture of the differing pixels (<screen>-diff.png: red on the dimmed reference), and says
// how many pixels differ and where.
//
// Regenerating the references (after a change that is meant to alter what a screen shows):
//     TT_GOLDEN_UPDATE=1 ctest --test-dir build -R game_golden_frames --output-on-failure
// rewrites golden/frames.txt and every golden/<screen>.png in the source tree; look at the
// pictures, then commit them with the change.
//
// Depends on: tests/common/golden_walk.h (the walk), scripted_window_game.h (the scripted game in
// a window), frame_png.h, the generated data (TUMBLETOP_DATA), the reference folder
// (TT_GOLDEN_DIR), an X server, GoogleTest.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/files.h"
#include "tests/common/golden_walk.h"
#include "tests/common/scripted_window_game.h"
#include "tests/common/frame_png.h"

namespace {

using scripted::Driver;
using scripted::GoldenScreen;
using scripted::kHeight;
using scripted::kWidth;

// ---- references --------------------------------------------------------------------------------

// FNV-1a over the red, green and blue bytes of every pixel, rows from the top.
std::string FrameHash(const std::vector<unsigned>& px) {
    unsigned long long h = 0xcbf29ce484222325ull;
    for (unsigned p : px) {
        for (int shift : {16, 8, 0}) {
            h ^= (p >> shift) & 0xFF;
            h *= 0x100000001b3ull;
        }
    }
    char text[17];
    snprintf(text, sizeof text, "%016llx", h);
    return text;
}

std::string GoldenPath(const std::string& file) {
    return std::string(TT_GOLDEN_DIR) + "/" + file;
}

std::map<std::string, std::string> ReadHashes() {
    std::map<std::string, std::string> hashes;
    std::ifstream in(GoldenPath("frames.txt"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, hash;
        if (line.empty() || line[0] == '#' || !(fields >> name >> hash)) continue;
        hashes[name] = hash;
    }
    return hashes;
}

void WriteHashes(const std::vector<std::pair<std::string, std::string>>& hashes) {
    std::ofstream out(GoldenPath("frames.txt"));
    out << "# Golden frames: screen and FNV-1a hash of its RGB pixels (see golden_frames_xvfb_test.cpp).\n";
    for (const auto& [name, hash] : hashes) out << name << " " << hash << "\n";
}

// Where and how much a frame differs from its reference; writes the frame and a picture of the
// difference next to the build output.
std::string ExplainMismatch(const std::string& name, const std::vector<unsigned>& actual) {
    std::string outDir = std::string(TT_GOLDEN_ACTUAL_DIR);
    std::filesystem::create_directories(outDir);
    std::string actualPng = outDir + "/" + name + ".png";
    framepng::Write(actualPng, actual, kWidth, kHeight);
    std::string what = "frame written to " + actualPng;
    std::vector<unsigned> expected = framepng::Read(GoldenPath(name + ".png"), kWidth, kHeight);
    if (expected.empty()) return what + "; no reference picture to compare with";

    int differing = 0, x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
    std::vector<unsigned> diff(expected.size());
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            size_t i = size_t(y) * kWidth + x;
            bool same = ((actual[i] ^ expected[i]) & 0xFFFFFF) == 0;
            diff[i] = same ? (expected[i] >> 2) & 0x3F3F3F : 0xFF0000;
            if (same) continue;
            ++differing;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    std::string diffPng = outDir + "/" + name + "-diff.png";
    framepng::Write(diffPng, diff, kWidth, kHeight);
    char box[160];
    snprintf(box, sizeof box, "; %d pixels differ from the reference picture, within x %d..%d, y %d..%d",
             differing, x0, x1, y0, y1);
    return what + box + "; differences in " + diffPng;
}

// ---- the test ----------------------------------------------------------------------------------

TEST(GoldenFramesXvfbTest, EveryScreenMatchesItsReference) {
    bool update = getenv("TT_GOLDEN_UPDATE") != nullptr;
    std::map<std::string, std::string> expected = ReadHashes();
    if (!update) {
        ASSERT_FALSE(expected.empty()) << "no references in " << GoldenPath("frames.txt");
    }

    std::filesystem::remove_all(TT_GOLDEN_ACTUAL_DIR);  // no pictures left from an earlier failure
    testfs::EnterProcessScratchDir(TUMBLETOP_DATA);
    Driver driver;
    ASSERT_TRUE(driver.Boot()) << "no display or no window: run under xvfb-run";

    std::vector<std::pair<std::string, std::string>> written;
    for (const GoldenScreen<Driver>& screen : scripted::GoldenWalk<Driver>()) {
        screen.reach(driver);
        driver.UpdateAndRender();
        std::vector<unsigned> frame = driver.ReadFrame();
        driver.Swap();
        std::string hash = FrameHash(frame);

        if (update) {
            ASSERT_TRUE(
                framepng::Write(GoldenPath(std::string(screen.name) + ".png"), frame, kWidth, kHeight));
            written.emplace_back(screen.name, hash);
            continue;
        }
        auto want = expected.find(screen.name);
        if (want == expected.end()) {
            ADD_FAILURE() << screen.name << ": no reference hash; " << ExplainMismatch(screen.name, frame);
            continue;
        }
        // The picture kept for people must show what the hash stands for.
        std::vector<unsigned> picture =
            framepng::Read(GoldenPath(std::string(screen.name) + ".png"), kWidth, kHeight);
        EXPECT_EQ(FrameHash(picture), want->second)
            << screen.name << ": the reference picture does not match the reference hash; regenerate both";
        EXPECT_EQ(hash, want->second) << screen.name << ": " << ExplainMismatch(screen.name, frame);
    }
    if (update) {
        WriteHashes(written);
        printf("golden frames written to %s\n", TT_GOLDEN_DIR);
    }
    driver.Shutdown();
}

}  // namespace
