// The game's audio module: c_Sound wraps one loaded sample, and the ko_audio_* functions load
// sounds and music through the data-path fix-up and drive the channels of the audio device.
// Depends on: audio/audio_device.h (gxtkAudio, gxtkSample), runtime, port/data_path.h
// (ko_data_FixDataPath).
#pragma once

#include "audio/audio_device.h"
#include "runtime/runtime.h"

class c_Sound : public Object {
   public:
    gxtkSample* m_sample = nullptr;

    c_Sound* m_new(gxtkSample* sample);
    c_Sound* m_new2();
    void mark() override;
};

extern gxtkAudio* ko_audio_device;

int ko_audio_SetAudioDevice(gxtkAudio* dev);
c_Sound* ko_audio_LoadSound(String path);
int ko_audio_PlaySound(c_Sound* sound, int channel, int flags);
int ko_audio_StopChannel(int channel);
int ko_audio_SetChannelVolume(int channel, float volume);
int ko_audio_SetChannelPan(int channel, float pan);
int ko_audio_SetChannelRate(int channel, float rate);
int ko_audio_PlayMusic(String path, int flags);
int ko_audio_StopMusic();
int ko_audio_PauseMusic();
int ko_audio_ResumeMusic();
