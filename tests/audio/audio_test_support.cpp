// Test support for the audio tests: config files, tone and WAV builders, capture analysis.
// Depends on: tests/audio/audio_test_support.h.
#include "tests/audio/audio_test_support.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string TempPath(const std::string& name) {
    // The process id keeps concurrent test processes apart, and the same name always gives the
    // same path within one process.
    return "/tmp/tt_audio_" + std::to_string(getpid()) + "_" + name;
}

namespace {

std::string configPath;

void RemoveConfig() {
    unlink(configPath.c_str());
}

}  // namespace

void UseOpenAlConfig(const std::string& body) {
    // The cleanup is registered only on the first call, while configPath is still empty. At exit,
    // RemoveConfig deletes whatever path configPath then holds.
    if (configPath.empty()) atexit(RemoveConfig);
    configPath = TempPath("alsoft.conf");
    WriteFile(configPath, std::vector<uint8_t>(body.begin(), body.end()));
    // The final argument 1 replaces any ALSOFT_CONF already set.
    setenv("ALSOFT_CONF", configPath.c_str(), 1);
}

std::string WaveBackendConfig(const std::string& captureFile) {
    return "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=22050\n"
           "hrtf=false\nstereo-mode=speakers\nstereo-encoding=panpot\nperiod_size=512\n"
           "[wave]\nfile=" +
           captureFile + "\n";
}

std::vector<int16_t> Tone(int frames, int channels, double hertz, int rate, int amplitude) {
    // Interleaved: frame i fills slots i*channels through i*channels + channels - 1, all with the
    // same value.
    std::vector<int16_t> out(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        // Example: 882 frames at 22050 Hz last 40 ms.
        auto v = static_cast<int16_t>(amplitude * std::sin(2 * M_PI * hertz * i / rate));
        for (int c = 0; c < channels; ++c) out[static_cast<size_t>(i) * channels + c] = v;
    }
    return out;
}

namespace {

void Put16(std::vector<uint8_t>& b, int v) {
    // Little-endian. Masking keeps a negative sample's two's-complement bytes, so -1 writes FF FF.
    b.push_back(v & 0xff);
    b.push_back((v >> 8) & 0xff);
}

void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xff);
}

void PutTag(std::vector<uint8_t>& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

uint32_t Get32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

std::vector<uint8_t> WavBytes(const std::vector<int16_t>& samples, int channels, int rate) {
    std::vector<uint8_t> b;
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    PutTag(b, "RIFF");
    // The RIFF size counts all bytes after its own 8. The "WAVE" tag, the 24-byte fmt chunk and
    // the 8-byte data header make 36, so 882 mono samples (1764 data bytes) give 1800.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    // Format 1 is PCM. Then come the channel count, rate, byte rate (rate*channels*2), block align
    // (channels*2) and 16 bits per sample.
    Put16(b, 1);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * channels * 2);
    Put16(b, channels * 2);
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (int16_t s : samples) Put16(b, s);
    return b;
}

// The wave backend writes a WAVE_FORMAT_EXTENSIBLE header; we only need the rate, the channel
// count and where the samples start.
bool ReadCapture(const std::string& path, Capture* capture) {
    std::vector<uint8_t> b = testfs::ReadBytes(path);
    if (b.size() < 12 || memcmp(b.data(), "RIFF", 4) != 0) return false;
    int channels = 0;
    // Chunks follow the 12-byte RIFF header, each with an 8-byte tag and size. A fmt chunk must
    // precede the data chunk, or channels is still 0 and reading fails.
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = Get32(&b[at + 4]);
        if (memcmp(&b[at], "fmt ", 4) == 0 && at + 16 <= b.size()) {
            // The channel count sits 10 bytes into the fmt chunk, after its header and 2-byte
            // format tag; the rate sits at 12.
            channels = b[at + 10] | (b[at + 11] << 8);
            capture->rate = static_cast<int>(Get32(&b[at + 12]));
        } else if (memcmp(&b[at], "data", 4) == 0) {
            if (channels != 2) return false;
            // The sizes are only filled in when the device closes; take what is there.
            size_t end = b.size();
            // Each stereo frame is 4 bytes, left then right; a trailing partial frame is dropped.
            for (size_t i = at + 8; i + 4 <= end; i += 4) {
                capture->left.push_back(static_cast<int16_t>(b[i] | (b[i + 1] << 8)));
                capture->right.push_back(static_cast<int16_t>(b[i + 2] | (b[i + 3] << 8)));
            }
            return true;
        }
        at += 8 + size;
    }
    return false;
}

namespace {

double Level(const std::vector<int16_t>& s, int rate, double from, double to) {
    size_t a = static_cast<size_t>(std::max(0.0, from) * rate);
    // Example: from 0.5 to 1.0 at 22050 Hz covers indices 11025 to 22049. The end is clipped to
    // the samples present, and an empty range gives 0.
    size_t z = std::min(s.size(), static_cast<size_t>(to * rate));
    if (z <= a) return 0;
    double sum = 0;
    for (size_t i = a; i < z; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / (z - a));
}

}  // namespace

double Capture::LeftLevel(double from, double to) const {
    return Level(left, rate, from, to);
}
double Capture::RightLevel(double from, double to) const {
    return Level(right, rate, from, to);
}

std::vector<Capture::Run> Capture::Runs(int threshold) const {
    std::vector<Run> runs;
    // At 22050 Hz a window is 220 samples. A rate below 100 gives a zero window, and returning
    // early avoids a loop that never advances.
    const size_t window = rate / 100;
    if (window == 0) return runs;
    bool inRun = false;
    for (size_t at = 0; at < left.size(); at += window) {
        int peak = 0;
        // The last window may be shorter. The peak covers both channels, relying on right holding
        // as many samples as left, as ReadCapture fills them.
        for (size_t i = at; i < std::min(left.size(), at + window); ++i) {
            peak =
                std::max({peak, std::abs(static_cast<int>(left[i])), std::abs(static_cast<int>(right[i]))});
        }
        double t = static_cast<double>(at) / rate;
        if (peak > threshold) {
            if (!inRun) runs.push_back(Run{t, 0});
            // Each loud window stretches the current run to that window's end. Three loud windows
            // from 1.0 s give a length of about 0.03.
            runs.back().length = t + 0.01 - runs.back().start;
            inRun = true;
        } else {
            // A quiet window ends the run, so the next loud one opens a new Run.
            inRun = false;
        }
    }
    return runs;
}

double Capture::SoundingSeconds(int threshold) const {
    double total = 0;
    // Lengths come in whole windows, so the total is a multiple of about 10 ms.
    for (const Run& run : Runs(threshold)) total += run.length;
    return total;
}
