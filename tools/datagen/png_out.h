// png_out.h: writes canvases and sheets as PNG files (straight RGBA) with stb_image_write.
// Depends on canvas.h, sheets.h.
#pragma once

#include <string>

#include "tools/datagen/canvas.h"
#include "tools/datagen/sheets.h"

namespace datagen {

// Writes one PNG, creating missing folders. Returns false when the file fails.
bool WritePng(const std::string& path, const Canvas& c);

// Writes "STEM.png", and unless the sheet is base-only "STEM-hd.png" (2x) and "STEM-hd2.png"
// (4x), each enlarged pixel for pixel, under `data_dir`. Returns false on any failure.
bool WriteSheet(const std::string& data_dir, const Sheet& s);

}  // namespace datagen
