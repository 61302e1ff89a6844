// data_fixture.h: shared helpers of the data tests: one generator run into a temporary folder
// per test program, file listing and reading (from tests/common), and decoded pictures.
// Depends on tests/common/files.h; LoadPicture on stb_image (stb_image_build.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/common/files.h"

namespace datatest {

// Runs tt_datagen into a fresh temporary folder and returns the folder's path, or "" when
// the run failed. Prints how long the generation took.
std::string RunGenerator(const std::string& label);

// The folder of the first run, made once per test program.
const std::string& DataDir();

using testfs::ListFiles;
using testfs::ReadFile;

struct Picture {
    int w = 0, h = 0, channels = 0;
    std::vector<uint8_t> pixels;  // rows top to bottom
    bool ok() const { return w > 0; }
    uint8_t Alpha(int x, int y) const { return channels == 4 ? pixels[(size_t(y) * w + x) * 4 + 3] : 255; }
    const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * w + x) * channels]; }
};

Picture LoadPicture(const std::string& path);

}  // namespace datatest
