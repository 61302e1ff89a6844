// Test support for the audio tests: per-process OpenAL Soft configuration, small WAV files made
// on the spot, and reading back what OpenAL Soft's wave backend captured.
// Depends on: tests/common/files.h, the C++ standard library (the config must be in place before the first
// OpenAL call of the process).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/common/files.h"

// A path under /tmp unique to this test process: /tmp/tt_audio_<pid>_<name>.
std::string TempPath(const std::string& name);

// Writes `body` to a config file of this process and points ALSOFT_CONF at it.
void UseOpenAlConfig(const std::string& body);

// A config whose device renders into `captureFile` (stereo, 16-bit, 22050 Hz, no HRTF).
std::string WaveBackendConfig(const std::string& captureFile);

// 16-bit PCM samples, interleaved; a sine of `hertz` at `amplitude` (0..32767) on every channel.
std::vector<int16_t> Tone(int frames, int channels, double hertz, int rate, int amplitude);

// A little-endian PCM RIFF WAVE file holding `samples` (16-bit) as is.
std::vector<uint8_t> WavBytes(const std::vector<int16_t>& samples, int channels, int rate);
using testfs::WriteFile;

// What the wave backend wrote: 16-bit stereo frames at `rate`.
struct Capture {
    int rate = 0;
    std::vector<int16_t> left, right;

    // Root-mean-square level of each channel over [from, to) seconds.
    double LeftLevel(double from, double to) const;
    double RightLevel(double from, double to) const;
    // Seconds in which either channel is louder than `threshold` (peak per 10 ms window).
    double SoundingSeconds(int threshold = 500) const;
    // Start times (seconds) of the runs of sounding 10 ms windows, and their lengths.
    struct Run {
        double start, length;
    };
    std::vector<Run> Runs(int threshold = 500) const;
    double Seconds() const { return rate ? static_cast<double>(left.size()) / rate : 0; }
};
bool ReadCapture(const std::string& path, Capture* capture);
