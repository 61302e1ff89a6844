// audio_out.h: writes synthesized buffers as the game's sound files: 16-bit PCM WAV for the
// effects, Ogg Vorbis for the music. Depends on synth.h; the Ogg writer on libvorbisenc.
#pragma once

#include <string>

#include "tools/datagen/synth.h"

namespace datagen {

// Writes `mix` as 16-bit PCM (samples clamped to -1..1). Returns false when the file fails.
bool WriteWav(const std::string& path, const Sound& mix);

// Encodes `mix` as Ogg Vorbis with a fixed stream serial number and no time-dependent
// fields, so the same buffer always gives the same bytes. Returns false on failure.
bool WriteOgg(const std::string& path, const Sound& mix, const std::string& title);

}  // namespace datagen
