// Frames read back from the window, kept as PNG files for people to look at: writing one
// (opaque RGB, deflated by zlib at its best level so stored references stay small) and reading
// one back into the same 0xAARRGGBB pixels the renderer's read-back gives.
// Depends on: stb_image (compiled in frame_png.cpp), tools/png/png_write.h.
#pragma once

#include <string>
#include <vector>

namespace framepng {

// Writes w x h pixels (0xAARRGGBB, rows from the top; alpha dropped). False on failure.
bool Write(const std::string& path, const std::vector<unsigned>& px, int w, int h);

// Reads a PNG into 0xFFRRGGBB pixels; empty when it cannot be read or is not w x h.
std::vector<unsigned> Read(const std::string& path, int w, int h);

}  // namespace framepng
