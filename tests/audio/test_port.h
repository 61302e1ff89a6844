// Test support: the smallest port that loads sound files the way the real hosts do (OpenFile,
// then the audio module's reader), so device tests run with no host and no window. Paths are
// plain file paths.
// Depends on: tests/common/null_port.h, audio/sound_data.h.
#pragma once

#include "audio/sound_data.h"
#include "tests/common/null_port.h"

class SoundFilePort : public NullPort {
   public:
    FILE* OpenFile(String path, String mode) override {
        return fopen(path.ToUtf8().c_str(), mode.ToUtf8().c_str());
    }
    unsigned char* LoadAudioData(String path, int* length, int* channels, int* format, int* hertz) override {
        FILE* f = OpenFile(path, "rb");
        if (!f) return nullptr;
        unsigned char* data = ko_audio_LoadAudioFile(f, path, length, channels, format, hertz);
        fclose(f);
        return data;
    }
};
