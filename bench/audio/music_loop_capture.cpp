// The game's tune as the player hears it: streamed by the audio device (looping, as a game
// plays it) into OpenAL Soft's wave backend at the tune's own rate, for the tune's length and a
// few seconds more, then compared sample by sample with the tune decoded whole by the loader:
// over its first seconds, and across the loop point, where the capture must run on into the
// tune's start with nothing lost, doubled or inserted. Prints one line of key=value figures:
//   frames compared, the largest difference anywhere and in the first 5 s (in 16-bit steps),
//   the loop point's frame in the capture, the largest step between neighbouring frames at the
//   seam beside the steepest step within the tune, and the stream's buffer count.
// Depends on: audio/audio_device.h, audio/sound_data.h, tests/audio support (config, capture
// reading, the file-reading port), the generated tune.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_device.h"
#include "audio/sound_data.h"
#include "tests/audio/audio_test_support.h"
#include "tests/audio/test_port.h"

namespace {

constexpr double kExtraSeconds = 3.0;
constexpr int kLoud = 1000;  // a frame louder than this marks where the tune has begun

size_t FirstLoud(const std::vector<int16_t>& left, const std::vector<int16_t>& right) {
    for (size_t i = 0; i < left.size(); ++i) {
        if (std::abs(left[i]) > kLoud || std::abs(right[i]) > kLoud) return i;
    }
    return left.size();
}

// The largest difference between the capture from `from` and the tune (repeating) from `at`.
int Difference(const Capture& c, size_t from, const std::vector<int16_t>& tune, size_t at, size_t count) {
    size_t frames = tune.size() / 2;
    int worst = 0;
    for (size_t i = 0; i < count && from + i < c.left.size(); ++i) {
        size_t j = (at + i) % frames;
        worst = std::max(
            {worst, std::abs(c.left[from + i] - tune[2 * j]), std::abs(c.right[from + i] - tune[2 * j + 1])});
    }
    return worst;
}

int Step(const std::vector<int16_t>& s, size_t i) {
    return std::abs(s[i] - s[i - 1]);
}

}  // namespace

int main() {
    std::string tunePath = std::string(TUMBLETOP_DATA) + "/sfx/Zavezoviv.ogg";
    int length = 0, channels = 0, format = 0, hertz = 0;
    unsigned char* data = ko_audio_LoadAudioPath(tunePath.c_str(), &length, &channels, &format, &hertz);
    if (!data || channels != 2) {
        fprintf(stderr, "cannot decode %s\n", tunePath.c_str());
        return 1;
    }
    std::vector<int16_t> tune(reinterpret_cast<int16_t*>(data),
                              reinterpret_cast<int16_t*>(data) + 2 * length);
    free(data);

    std::string capturePath = TempPath("tune_capture.wav");
    UseOpenAlConfig(
        "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=" + std::to_string(hertz) +
        "\nhrtf=false\nstereo-mode=speakers\nperiod_size=1024\n[wave]\nfile=" + capturePath + "\n");
    SoundFilePort* port = new SoundFilePort;
    gxtkAudio* audio = new gxtkAudio(port);
    if (audio->PlayMusic(tunePath.c_str(), 1) != 0) return 1;
    int buffers = audio->MusicBuffers();
    std::this_thread::sleep_for(
        std::chrono::duration<double>(static_cast<double>(length) / hertz + kExtraSeconds));
    int state = audio->MusicState();
    audio->StopMusic();
    audio->CloseDevice();
    Capture c;
    bool read = ReadCapture(capturePath, &c);
    unlink(capturePath.c_str());
    if (!read || c.rate != hertz) {
        fprintf(stderr, "no capture at %d Hz\n", hertz);
        return 1;
    }

    // Where the tune begins in each, then the alignment (within a few frames) that fits best.
    std::vector<int16_t> left(length), right(length);
    for (int i = 0; i < length; ++i) {
        left[i] = tune[2 * i];
        right[i] = tune[2 * i + 1];
    }
    size_t at = FirstLoud(left, right), first = FirstLoud(c.left, c.right);
    size_t from = first, best = ~size_t(0);
    for (size_t k = first > 4 ? first - 4 : 0; k <= first + 4; ++k) {
        size_t d = static_cast<size_t>(Difference(c, k, tune, at, static_cast<size_t>(hertz)));
        if (d < best) {
            best = d;
            from = k;
        }
    }
    size_t count = c.left.size() - from;
    size_t seam = from + (length - at);  // the capture's frame where the tune's start comes again
    int steepest = 0;
    for (int i = 1; i < length; ++i) steepest = std::max({steepest, Step(left, i), Step(right, i)});
    int seamStep = 0;
    for (size_t i = seam - 2; i <= seam + 2 && i < c.left.size(); ++i)
        seamStep = std::max({seamStep, Step(c.left, i), Step(c.right, i)});
    printf(
        "impl=tumbletop music rate=%d tune_frames=%d compared_frames=%zu past_loop_frames=%zu "
        "max_diff=%d max_diff_first_5s=%d loop_frame=%zu seam_step=%d steepest_step_in_tune=%d "
        "tune_end_to_start_step=%d buffers=%d state_after=%d\n",
        hertz, length, count, count > static_cast<size_t>(length - at) ? count - (length - at) : 0,
        Difference(c, from, tune, at, count), Difference(c, from, tune, at, static_cast<size_t>(5 * hertz)),
        seam, seamStep, steepest,
        std::max(std::abs(tune[0] - tune[2 * length - 2]), std::abs(tune[1] - tune[2 * length - 1])), buffers,
        state);
    return 0;
}
