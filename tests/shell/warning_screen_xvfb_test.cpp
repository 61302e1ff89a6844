// The real program in an X server: it opens on the warning screen (black, the yellow heading
// at the top, the coloured lines in the game font), a click brings the loading screen (its
// clear colour, the yellow disc, the band and the studio logo) and the studio sting is heard
// (OpenAL Soft's wave backend records the mix to a file); F3 then ends it with status 0.
// Screens are read back with ImageMagick's import while the game is held still, the click is
// sent with xdotool.
// Depends on: the tumbletop binary and build/data (paths given by the build), Xvfb, xdotool,
// ImageMagick, POSIX, tests/common/xvfb_helpers.h.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/common/xvfb_helpers.h"

namespace {

using xvfb_test::Pause;
using xvfb_test::RunAndRead;

struct Rgb {
    int r, g, b;
};

struct Shot {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    Rgb At(int x, int y) const {
        const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 3];
        return {p[0], p[1], p[2]};
    }
    // Pixels within `tol` of the colour, in the rectangle [x0, x1) x [y0, y1).
    int Count(Rgb c, int tol, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb p = At(x, y);
                n += std::abs(p.r - c.r) <= tol && std::abs(p.g - c.g) <= tol && std::abs(p.b - c.b) <= tol;
            }
        return n;
    }
};

bool Grab(const std::string& window, const std::string& file, Shot* shot) {
    shot->w = 640;
    shot->h = 480;
    return xvfb_test::GrabRgb(window, file, 640, 480, &shot->px);
}

// Peak of the 16-bit samples after the header of the wave backend's capture.
int CapturePeak(const std::string& file) {
    FILE* f = fopen(file.c_str(), "rb");
    if (!f) return -1;
    std::vector<unsigned char> b;
    unsigned char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) b.insert(b.end(), chunk, chunk + n);
    fclose(f);
    for (size_t at = 12; at + 8 <= b.size();) {
        unsigned size =
            b[at + 4] | (b[at + 5] << 8) | (b[at + 6] << 16) | (static_cast<unsigned>(b[at + 7]) << 24);
        if (memcmp(&b[at], "data", 4) == 0) {
            int peak = 0;
            for (size_t i = at + 8; i + 2 <= b.size(); i += 2)
                peak =
                    std::max(peak, std::abs(static_cast<int>(static_cast<int16_t>(b[i] | (b[i + 1] << 8)))));
            return peak;
        }
        at += 8 + size;
    }
    return -1;
}

class WarningScreenXvfbTest : public ::testing::Test {
   protected:
    void SetUp() override {
        // OpenAL Soft's wave backend records the mix to capture.wav in the game's folder.
        ASSERT_NO_FATAL_FAILURE(xvfb_test::LaunchGame(
            TUMBLETOP_BINARY, TUMBLETOP_DATA, "/tmp/tumbletop-xvfb-XXXXXX",
            [](const std::string& d) {
                return "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=22050\n"
                       "[wave]\nfile=" +
                       d + "/capture.wav\n";
            },
            &dir, &pid));
        for (int i = 0; i < 100 && window.empty(); ++i) {
            Pause(100);
            window = RunAndRead("xdotool search --name '^Tumbletop$' 2>/dev/null | head -n 1");
        }
    }
    void TearDown() override { xvfb_test::EndGame(pid, dir); }

    // Grabs the window until `ready` says the picture is there, up to `tries` grabs. The game
    // is held still (SIGSTOP) while each grab is taken, so a screen that lasts only a fraction
    // of a second cannot slip by between two grabs however slow the grabs are.
    bool WaitFor(Shot* shot, int tries, bool (*ready)(const Shot&)) {
        for (int i = 0; i < tries; ++i) {
            kill(pid, SIGSTOP);
            bool seen = Grab(window, dir + "/shot.rgb", shot) && ready(*shot);
            kill(pid, SIGCONT);
            if (seen) return true;
            Pause(15);
        }
        return false;
    }

    std::string dir, window;
    pid_t pid = -1;
};

const Rgb kBlack{0, 0, 0}, kYellow{255, 255, 0}, kOrange{255, 125, 0}, kBlue{0, 125, 255};
const Rgb kGreen{125, 255, 125}, kPink{255, 125, 125}, kLoadingBack{40, 40, 80};

TEST_F(WarningScreenXvfbTest, WarningThenLoadingScreenWithItsSting) {
    ASSERT_FALSE(window.empty()) << "no window titled Tumbletop appeared";
    Shot warning;
    ASSERT_TRUE(WaitFor(&warning, 200, [](const Shot& s) { return s.Count(kYellow, 8, 0, 0, 640, 64) > 50; }))
        << "the heading never showed";
    EXPECT_GT(warning.Count(kBlack, 0, 0, 0, 640, 480), 640 * 480 * 8 / 10);  // mostly black
    EXPECT_EQ(warning.Count(kYellow, 8, 0, 64, 640, 480), 0);                 // heading only at the top
    EXPECT_EQ(warning.Count(kYellow, 8, 0, 0, 80, 64), 0);                    // and centred
    EXPECT_GT(warning.Count(kOrange, 8, 0, 190, 640, 250), 30);
    EXPECT_GT(warning.Count(kBlue, 8, 0, 240, 640, 310), 30);
    EXPECT_GT(warning.Count(kGreen, 8, 0, 310, 640, 360), 30);
    EXPECT_GT(warning.Count(kPink, 8, 0, 360, 640, 430), 30);
    system(("cp " + dir + "/shot.rgb /tmp/tumbletop-warning.rgb").c_str());

    RunAndRead("xdotool mousemove --window " + window + " 320 240 click 1");
    Shot loading;
    ASSERT_TRUE(WaitFor(&loading, 150, [](const Shot& s) {
        return s.Count(kLoadingBack, 3, 0, 0, 640, 40) > 640 * 30;
    })) << "no loading screen after the click";
    system(("cp " + dir + "/shot.rgb /tmp/tumbletop-loading.rgb").c_str());
    // The band over the background at the left edge, the disc's top above the logo.
    Rgb band = loading.At(8, 240);
    EXPECT_NEAR(band.r, 187, 4);
    EXPECT_NEAR(band.g, 124, 4);
    EXPECT_NEAR(band.b, 66, 4);
    Rgb discTop = loading.At(320, 99);
    EXPECT_NEAR(discTop.r, 212, 4);
    EXPECT_NEAR(discTop.g, 212, 4);
    EXPECT_NEAR(discTop.b, 16, 4);
    // The logo sits on the disc: light, bluish pixels that neither the background, the disc
    // nor the band can give.
    int logo = 0;
    for (int y = 110; y < 360; ++y)
        for (int x = 200; x < 440; ++x) {
            Rgb p = loading.At(x, y);
            logo += p.r > 150 && p.g > 150 && p.b > 150;
        }
    EXPECT_GT(logo, 1000);

    Pause(2500);  // the sting plays while the rest loads
    RunAndRead("xdotool key --window " + window + " F3");
    int status = xvfb_test::WaitStatus(pid);
    ASSERT_NE(status, xvfb_test::kStillRunning) << "the game did not end on F3";
    pid = -1;  // reaped: nothing left for TearDown to stop
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_GT(CapturePeak(dir + "/capture.wav"), 1000) << "the studio sting was not heard";
}

}  // namespace
