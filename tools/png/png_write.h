// PNG writing shared by the data generator, the tests' picture files and golden frames, and the
// fuzz seeds: stb_image_write's encoder with zlib doing the deflate (several times faster than
// the encoder's own and a third of the size). Depends on: the C++ standard library.
#pragma once

#include <string>

namespace pngwrite {

// zlib's deflate levels the writers choose between.
constexpr int kFastDeflate = 6;      // the data folder, made on every build
constexpr int kSmallestDeflate = 9;  // pictures kept in the repository

// Writes w x h pixels of `channels` bytes each (1 grey, 2 grey and alpha, 3 RGB, 4 RGBA), rows
// from the top, to `path`. False when the file cannot be written.
bool WriteFile(const std::string& path, int w, int h, int channels, const unsigned char* pixels,
               int level = kFastDeflate);

// The same PNG in memory; empty when it cannot be made.
std::string Encode(int w, int h, int channels, const unsigned char* pixels, int level = kFastDeflate);

}  // namespace pngwrite
