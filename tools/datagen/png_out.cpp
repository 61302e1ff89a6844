// png_out.cpp: canvases and sheets written as PNG files through the shared PNG writer, at the
// fast deflate level that keeps the whole data folder quick to make on every build.
// Depends on png_out.h, tools/png/png_write.h.
#include "tools/datagen/png_out.h"

#include <filesystem>

#include "tools/png/png_write.h"

namespace datagen {

bool WritePng(const std::string& path, const Canvas& c) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return pngwrite::WriteFile(path, c.w(), c.h(), 4, c.Bytes(), pngwrite::kFastDeflate);
}

bool WriteSheet(const std::string& data_dir, const Sheet& s) {
    const std::string base = data_dir + "/" + s.stem;
    bool ok = WritePng(base + ".png", s.art);
    if (s.resolutions) {
        ok = WritePng(base + "-hd.png", s.art.Scaled(2)) && ok;
        ok = WritePng(base + "-hd2.png", s.art.Scaled(4)) && ok;
    }
    return ok;
}

}  // namespace datagen
