// Test support: the smallest host game that loads sound files the way the real hosts do
// (OpenFile, then the audio module's reader), so device tests run without a window.
// Depends on: host/game_host.h, audio/sound_data.h.
#pragma once

#include "audio/sound_data.h"
#include "host/game_host.h"

class SoundFileHost : public KoGame {
   public:
    unsigned char* LoadAudioData(String path, int* length, int* channels, int* format, int* hertz) override {
        FILE* f = OpenFile(path, "rb");
        if (!f) return nullptr;
        unsigned char* data = ko_audio_LoadAudioFile(f, path, length, channels, format, hertz);
        fclose(f);
        return data;
    }
};
