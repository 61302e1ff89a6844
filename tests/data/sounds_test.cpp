// sounds_test.cpp: every sound effect loads through the game's own WAV reader as 16-bit mono
// at a rate the game plays, within its length; the music loads through the game's Ogg reader
// as 44.1 kHz stereo of 60 to 120 seconds. Then every sound is measured as one table: centred
// on zero, peaking below -1 dBFS, at a level in proportion to the music and to the other
// effects, silent at both ends, and the music's end running into its start without a jump;
// and the loudest effect over the music's loudest moment still peaks below -1 dBFS.
// Depends on audio/sound_data.h (ko_audio), data_fixture.h, data_tables.h, gtest.
//
// Sections: loading | format | the measured table | headroom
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
constexpr double kFullScale = 32768.0;

// ---------------------------------------------------------------- loading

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

Pcm LoadEffect(int number) {
    return Load(DataDir() + "/" + SoundFile(number), &LoadWAV);
}

Pcm LoadMusic() {
    return Load(DataDir() + "/" + kMusicFile, &LoadOGG);
}

int Peak(const std::vector<int16_t>& s) {
    int p = 0;
    for (int16_t v : s) p = std::max(p, std::abs(int(v)));
    return p;
}

double Dbfs(int level) {
    return 20.0 * std::log10(std::max(level, 1) / 32767.0);
}

// ---------------------------------------------------------------- format

class EffectTest : public ::testing::TestWithParam<SoundLimits> {};

TEST_P(EffectTest, LoadsAsShortMonoSixteenBit) {
    const SoundLimits& limits = GetParam();
    Pcm pcm = LoadEffect(limits.number);
    ASSERT_TRUE(pcm.ok) << SoundFile(limits.number);
    EXPECT_EQ(pcm.channels, 1);
    ASSERT_EQ(pcm.format, 2);
    EXPECT_TRUE(pcm.hertz == 44100 || pcm.hertz == 22050) << pcm.hertz;
    ASSERT_GT(pcm.length, 0);
    double seconds = double(pcm.length) / pcm.hertz;
    EXPECT_GE(seconds, 0.03);
    EXPECT_LT(seconds, limits.max_seconds);
}

INSTANTIATE_TEST_SUITE_P(AllEffects, EffectTest, ::testing::ValuesIn(Sounds()),
                         [](const ::testing::TestParamInfo<SoundLimits>& info) {
                             return "sfx" + std::to_string(info.param.number);
                         });

TEST(Music, LoadsAsOneToTwoMinutesOfStereo) {
    Pcm pcm = LoadMusic();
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
}

// ---------------------------------------------------------------- the measured table

// Limits every sound file is held to. Levels are RMS: the music's over the whole track, an
// effect's over its loud part (below), so a chime with a long soft tail is judged by its body.
constexpr double kMaxDcOffset = 0.005;       // of full scale: more is a pop at every start and stop
constexpr double kMaxPeakDb = -1.0;          // dBFS
constexpr double kMaxEndLevel = 0.01;        // of full scale: first and last sample, no click
constexpr double kEffectToMusicDb = 6.0;     // each effect within this of the music's level
constexpr double kEffectToQuietestDb = 6.0;  // and no more above the quietest effect
// The loud part of a sound: its 10 ms blocks within 10 dB of the loudest block.
constexpr int kLoudBlocksPerSecond = 100;
constexpr double kLoudRangeDb = 10.0;

struct Measured {
    std::string file;
    bool music = false;
    double dc = 0.0;       // the mean of the channel furthest off centre, of full scale
    double peak_db = 0.0;  // dBFS
    double rms_db = 0.0;   // dBFS; effects: loud part, music: whole track
    double first = 0.0;    // largest |sample| over the channels at each end, of full scale
    double last = 0.0;
    int seam = 0, step99 = 0;  // music: the loop's step and the 99th percentile of steps
};

double PowerDb(double mean_square) {
    return 10.0 * std::log10(std::max(mean_square, 1e-20));
}

double LoudRmsDb(const Pcm& pcm) {
    const size_t block = size_t(pcm.hertz / kLoudBlocksPerSecond) * pcm.channels;
    std::vector<double> power;
    for (size_t at = 0; at + block <= pcm.samples.size(); at += block) {
        double sum = 0.0;
        for (size_t i = at; i < at + block; ++i) sum += std::pow(pcm.samples[i] / kFullScale, 2);
        power.push_back(sum / double(block));
    }
    if (power.empty()) return PowerDb(0.0);
    const double floor = *std::max_element(power.begin(), power.end()) * std::pow(10.0, -kLoudRangeDb / 10.0);
    double sum = 0.0;
    int loud = 0;
    for (double p : power)
        if (p >= floor) sum += p, ++loud;
    return PowerDb(sum / loud);
}

// The biggest step from one sample to the next that the music takes anyway (99th percentile),
// and the step from its last sample back to its first, for channel c.
void LoopSteps(const Pcm& pcm, int c, int& seam, int& step99) {
    const int n = pcm.length, ch = pcm.channels;
    std::vector<int> steps;
    steps.reserve(size_t(n));
    for (int i = 0; i + 1 < n; ++i)
        steps.push_back(std::abs(pcm.samples[size_t(i + 1) * ch + c] - pcm.samples[size_t(i) * ch + c]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    step99 = steps[steps.size() * 99 / 100];
    seam = std::abs(pcm.samples[size_t(c)] - pcm.samples[size_t(n - 1) * ch + c]);
}

Measured Measure(const std::string& file, const Pcm& pcm, bool music) {
    Measured m;
    m.file = file, m.music = music;
    const int ch = pcm.channels, n = pcm.length;
    double square = 0.0;
    for (int16_t v : pcm.samples) square += std::pow(v / kFullScale, 2);
    m.rms_db = music ? PowerDb(square / double(pcm.samples.size())) : LoudRmsDb(pcm);
    m.peak_db = Dbfs(Peak(pcm.samples));
    for (int c = 0; c < ch; ++c) {
        double sum = 0.0;
        for (int i = 0; i < n; ++i) sum += pcm.samples[size_t(i) * ch + c];
        if (std::fabs(sum / n) > std::fabs(m.dc)) m.dc = sum / n / kFullScale;
        m.first = std::max(m.first, std::abs(pcm.samples[size_t(c)]) / kFullScale);
        m.last = std::max(m.last, std::abs(pcm.samples[size_t(n - 1) * ch + c]) / kFullScale);
        if (music) {
            int seam = 0, step99 = 0;
            LoopSteps(pcm, c, seam, step99);
            // The worst channel: the one whose seam stands out most.
            if (c == 0 || seam - step99 > m.seam - m.step99) m.seam = seam, m.step99 = step99;
        }
    }
    return m;
}

// Every generated sound measured, the music first.
std::vector<Measured> MeasureAll() {
    std::vector<Measured> all;
    Pcm music = LoadMusic();
    if (!music.ok || music.length < 2) return all;
    all.push_back(Measure(kMusicFile, music, true));
    for (const SoundLimits& s : Sounds()) {
        Pcm pcm = LoadEffect(s.number);
        if (!pcm.ok || pcm.length < 1) return {};
        all.push_back(Measure(SoundFile(s.number), pcm, false));
    }
    return all;
}

TEST(SoundTable, EverySoundCentredBalancedAndSilentAtItsEnds) {
    const std::vector<Measured> all = MeasureAll();
    ASSERT_EQ(all.size(), Sounds().size() + 1) << "a sound file failed to load";
    const double music_db = all[0].rms_db;
    double quietest_db = 0.0;
    for (const Measured& m : all)
        if (!m.music) quietest_db = std::min(quietest_db, m.rms_db);
    std::printf("[ data     ] %-18s %8s %8s %8s %8s %7s %7s  %s\n", "file", "DC", "peak dB", "RMS dB",
                "vs music", "first", "last", "loop step / 99th pct");
    for (const Measured& m : all) {
        std::printf("[ data     ] %-18s %+8.4f %8.2f %8.2f %+8.2f %7.4f %7.4f", m.file.c_str(), m.dc,
                    m.peak_db, m.rms_db, m.rms_db - music_db, m.first, m.last);
        if (m.music) std::printf("  %d / %d", m.seam, m.step99);
        std::printf("\n");
        SCOPED_TRACE(m.file);
        EXPECT_LE(std::fabs(m.dc), kMaxDcOffset) << "off centre";
        EXPECT_LE(m.peak_db, kMaxPeakDb);
        EXPECT_LE(m.first, kMaxEndLevel) << "click at the start";
        EXPECT_LE(m.last, kMaxEndLevel) << "click at the end";
        if (m.music) {
            EXPECT_LE(m.seam, m.step99) << "jumps at the loop point";
        } else {
            EXPECT_LE(std::fabs(m.rms_db - music_db), kEffectToMusicDb) << "out of proportion to the music";
            EXPECT_LE(m.rms_db - quietest_db, kEffectToQuietestDb) << "too loud beside the quietest effect";
        }
    }
}

// ---------------------------------------------------------------- headroom

// Effects play over the music: even the loudest effect's peak landing on the music's peak must
// not reach -1 dBFS, or a coin on a drum beat clips.
TEST(Headroom, LoudestEffectOverTheMusicStaysBelowMinusOneDecibel) {
    Pcm music = LoadMusic();
    ASSERT_TRUE(music.ok);
    int loudest = 0, loudest_number = 0;
    for (const SoundLimits& s : Sounds()) {
        Pcm pcm = LoadEffect(s.number);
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
