// The recording audio device (see recording_audio.h).
// Depends on: recording_audio.h, audio/audio.h (c_Sound).
#include "tests/common/recording_audio.h"

#include <cstdio>

#include "audio/audio.h"

namespace {
// Builds the text lines that `calls` holds, for example "stop 3".
std::string Line(const char* what, int channel) {
    return std::string(what) + " " + std::to_string(channel);
}
// `%g` drops trailing zeros, so channel 3 at rate 1.5 gives "rate 3 1.5" and at volume 1.0 gives
// "volume 3 1".
std::string Line(const char* what, int channel, float v) {
    char buf[64];
    snprintf(buf, sizeof buf, "%s %d %g", what, channel, v);
    return buf;
}
}  // namespace

// Records the call, then looks for `sample` by pointer in the game's sound table. Every matching
// index goes into `played`, so table entries sharing one sample add several numbers. When `app` is
// null, only the call is recorded.
int RecordingAudio::PlaySample(gxtkSample* sample, int channel, int) {
    calls.push_back(Line("play", channel));
    for (int n = 0; app != nullptr && n < app->m_Sounds.Length(); ++n) {
        c_Sound* sound = app->m_Sounds[n];
        if (sound != nullptr && sound->m_sample == sample) played.push_back(n);
    }
    return 0;
}
int RecordingAudio::StopChannel(int channel) {
    calls.push_back(Line("stop", channel));
    return 0;
}
int RecordingAudio::SetVolume(int channel, float volume) {
    calls.push_back(Line("volume", channel, volume));
    return 0;
}
int RecordingAudio::SetPan(int channel, float pan) {
    calls.push_back(Line("pan", channel, pan));
    return 0;
}
int RecordingAudio::SetRate(int channel, float rate) {
    calls.push_back(Line("rate", channel, rate));
    return 0;
}
// The path is written as UTF-8, followed by the flags, as in "music PATH 1".
int RecordingAudio::PlayMusic(String path, int flags) {
    calls.push_back("music " + path.ToUtf8() + " " + std::to_string(flags));
    return 0;
}
int RecordingAudio::StopMusic() {
    calls.push_back("stopmusic");
    return 0;
}
