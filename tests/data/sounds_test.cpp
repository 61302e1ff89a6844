// sounds_test.cpp: every sound effect loads through the game's own WAV reader as 16-bit mono
// at a rate the game plays, within its length, audible, peaking at or below -1 dBFS and
// starting and ending at silence; the music loads through the game's Ogg reader as 44.1 kHz
// stereo of 60 to 120 seconds whose end runs into its start without a jump; and the loudest
// effect over the music's loudest moment still peaks below -1 dBFS.
// Depends on audio/sound_data.h (ko_audio), data_fixture.h, data_tables.h, gtest.
#include "audio/sound_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/data/data_fixture.h"
#include "tests/data/data_tables.h"

namespace datatest {
namespace {

constexpr int kMinus1dBFS = 29204;  // 32767 * 10^(-1/20)
constexpr int kSilence = 328;       // 1 % of full scale

struct Pcm {
    bool ok = false;
    int length = 0, channels = 0, format = 0, hertz = 0;
    std::vector<int16_t> samples;  // interleaved
};

using Reader = unsigned char* (*)(FILE*, int*, int*, int*, int*);

Pcm Load(const std::string& path, Reader read) {
    Pcm out;
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return out;
    unsigned char* data = read(f.get(), &out.length, &out.channels, &out.format, &out.hertz);
    if (!data) return out;
    if (out.format == 2) {
        const int16_t* s = reinterpret_cast<const int16_t*>(data);
        out.samples.assign(s, s + size_t(out.length) * out.channels);
    }
    std::free(data);
    out.ok = true;
    return out;
}

int Peak(const std::vector<int16_t>& s) {
    int p = 0;
    for (int16_t v : s) p = std::max(p, std::abs(int(v)));
    return p;
}

double Dbfs(int level) {
    return 20.0 * std::log10(std::max(level, 1) / 32767.0);
}

class EffectTest : public ::testing::TestWithParam<SoundLimits> {};

TEST_P(EffectTest, LoadsShortCleanAndBelowMinusOneDecibel) {
    const SoundLimits& limits = GetParam();
    Pcm pcm = Load(DataDir() + "/" + SoundFile(limits.number), &LoadWAV);
    ASSERT_TRUE(pcm.ok) << SoundFile(limits.number);
    EXPECT_EQ(pcm.channels, 1);
    ASSERT_EQ(pcm.format, 2);
    EXPECT_TRUE(pcm.hertz == 44100 || pcm.hertz == 22050) << pcm.hertz;
    ASSERT_GT(pcm.length, 0);
    double seconds = double(pcm.length) / pcm.hertz;
    EXPECT_GE(seconds, 0.03);
    EXPECT_LT(seconds, limits.max_seconds);
    int peak = Peak(pcm.samples);
    EXPECT_LE(peak, kMinus1dBFS);
    EXPECT_GE(peak, 3000) << "too quiet to hear";
    EXPECT_LE(std::abs(int(pcm.samples.front())), kSilence) << "click at the start";
    EXPECT_LE(std::abs(int(pcm.samples.back())), kSilence) << "click at the end";
}

INSTANTIATE_TEST_SUITE_P(AllEffects, EffectTest, ::testing::ValuesIn(Sounds()),
                         [](const ::testing::TestParamInfo<SoundLimits>& info) {
                             return "sfx" + std::to_string(info.param.number);
                         });

TEST(Music, LoopsForOneToTwoMinutesWithoutAJump) {
    Pcm pcm = Load(DataDir() + "/" + kMusicFile, &LoadOGG);
    ASSERT_TRUE(pcm.ok);
    EXPECT_EQ(pcm.channels, 2);
    EXPECT_EQ(pcm.hertz, 44100);
    ASSERT_EQ(pcm.format, 2);
    double seconds = double(pcm.length) / pcm.hertz;
    std::printf("[ data     ] music: %.2f s, peak %d\n", seconds, Peak(pcm.samples));
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 120.0);
    EXPECT_LT(Peak(pcm.samples), 32767) << "clipped";
    EXPECT_GT(Peak(pcm.samples), 8000) << "too quiet";
    // The join from the last sample back to the first must be no bigger a step than the
    // music takes from one sample to the next anyway (its 99th percentile): no click.
    const int n = pcm.length, ch = pcm.channels;
    for (int c = 0; c < ch; ++c) {
        std::vector<int> steps;
        steps.reserve(size_t(n));
        for (int i = 0; i + 1 < n; ++i)
            steps.push_back(std::abs(pcm.samples[size_t(i + 1) * ch + c] - pcm.samples[size_t(i) * ch + c]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        int typical = steps[steps.size() * 99 / 100];
        int seam = std::abs(pcm.samples[size_t(c)] - pcm.samples[size_t(n - 1) * ch + c]);
        std::printf("[ data     ] channel %d: loop step %d, 99th percentile step %d\n", c, seam, typical);
        EXPECT_LE(seam, std::max(typical, 64)) << "channel " << c << " jumps at the loop point";
    }
}

// Effects play over the music: even the loudest effect's peak landing on the music's peak must
// not reach -1 dBFS, or a coin on a drum beat clips.
TEST(Headroom, LoudestEffectOverTheMusicStaysBelowMinusOneDecibel) {
    Pcm music = Load(DataDir() + "/" + kMusicFile, &LoadOGG);
    ASSERT_TRUE(music.ok);
    int loudest = 0, loudest_number = 0;
    for (const SoundLimits& s : Sounds()) {
        Pcm pcm = Load(DataDir() + "/" + SoundFile(s.number), &LoadWAV);
        ASSERT_TRUE(pcm.ok) << SoundFile(s.number);
        if (Peak(pcm.samples) > loudest) loudest = Peak(pcm.samples), loudest_number = s.number;
    }
    const int sum = loudest + Peak(music.samples);
    std::printf("[ data     ] headroom: effect %03d peak %.2f dBFS + music peak %.2f dBFS = %.2f dBFS\n",
                loudest_number, Dbfs(loudest), Dbfs(Peak(music.samples)), Dbfs(sum));
    EXPECT_LE(sum, kMinus1dBFS) << "effects over the music clip";
}

}  // namespace
}  // namespace datatest
