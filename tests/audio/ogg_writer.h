// Test helper: encodes PCM into an Ogg Vorbis file with libvorbisenc, so the audio tests make
// their own music files.
// Depends on: libvorbisenc, libvorbis, libogg.
#pragma once

#include <string>
#include <vector>

// `interleaved` holds frames of `channels` samples in -1..1. Returns false if encoding or
// writing failed.
bool WriteOggFile(const std::string& path, const std::vector<float>& interleaved, int channels, int hertz);
