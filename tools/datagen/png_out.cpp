// png_out.cpp: PNG writing through stb_image_write (its implementation is compiled here),
// with zlib doing the deflate: several times faster than the writer's own and a third of the
// size, which keeps the whole data folder quick to make on every build.
// Depends on png_out.h, /usr/include/stb/stb_image_write.h, zlib.
#include "tools/datagen/png_out.h"

#include <zlib.h>

#include <cstdlib>
#include <filesystem>

namespace {

unsigned char* ZlibCompress(unsigned char* data, int len, int* out_len, int /*quality*/) {
    uLongf size = compressBound(uLong(len));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out || compress2(out, &size, data, uLong(len), 6) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *out_len = int(size);
    return out;
}

}  // namespace

#define STBIW_ZLIB_COMPRESS ZlibCompress
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace datagen {

bool WritePng(const std::string& path, const Canvas& c) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return stbi_write_png(path.c_str(), c.w(), c.h(), 4, c.Bytes(), c.w() * 4) != 0;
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
