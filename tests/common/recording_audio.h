// An audio device that plays nothing and records what the game asks of it, for tests that check
// the game's sound: every call as a text line ("play 3", "stop 3", "rate 3 1.5", "music PATH 1",
// "stopmusic"), and, given the game, which entry of its sound table each started sample is.
// Depends on: audio/audio_device.h (gxtkAudio), game/myapp.h (the sound table).
#pragma once

#include <string>
#include <vector>

#include "audio/audio_device.h"
#include "game/myapp.h"

class RecordingAudio : public gxtkAudio {
   public:
    using gxtkAudio::gxtkAudio;
    std::vector<std::string> calls;
    // Sound-table numbers of the samples started, in order (only when `app` is set).
    c_MyApp* app = nullptr;
    std::vector<int> played;

    int PlaySample(gxtkSample* sample, int channel, int flags) override;
    int StopChannel(int channel) override;
    int SetVolume(int channel, float volume) override;
    int SetPan(int channel, float pan) override;
    int SetRate(int channel, float rate) override;
    int PlayMusic(String path, int flags) override;
    int StopMusic() override;
    int PauseMusic() override { return 0; }
    int ResumeMusic() override { return 0; }
};
