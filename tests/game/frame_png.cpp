// Frame PNG files (see frame_png.h). stb's reader and writer are compiled here with file-local
// symbols so they cannot clash with the game's own image decoder.
// Depends on: frame_png.h, /usr/include/stb/stb_image.h, /usr/include/stb/stb_image_write.h, zlib.
#include "tests/game/frame_png.h"

#include <zlib.h>

#include <cstdlib>

namespace {

unsigned char* ZlibCompress(unsigned char* data, int len, int* out_len, int /*quality*/) {
    uLongf size = compressBound(uLong(len));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out || compress2(out, &size, data, uLong(len), Z_BEST_COMPRESSION) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *out_len = int(size);
    return out;
}

}  // namespace

#define STBIW_ZLIB_COMPRESS ZlibCompress
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace framepng {

bool Write(const std::string& path, const std::vector<unsigned>& px, int w, int h) {
    if (px.size() != size_t(w) * h) return false;
    std::vector<unsigned char> rgb(px.size() * 3);
    for (size_t i = 0; i < px.size(); ++i) {
        rgb[i * 3] = (px[i] >> 16) & 0xFF;
        rgb[i * 3 + 1] = (px[i] >> 8) & 0xFF;
        rgb[i * 3 + 2] = px[i] & 0xFF;
    }
    return stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3) != 0;
}

std::vector<unsigned> Read(const std::string& path, int w, int h) {
    int fw = 0, fh = 0, comp = 0;
    stbi_uc* rgb = stbi_load(path.c_str(), &fw, &fh, &comp, 3);
    std::vector<unsigned> px;
    if (rgb && fw == w && fh == h) {
        px.resize(size_t(w) * h);
        for (size_t i = 0; i < px.size(); ++i) {
            px[i] = 0xFF000000u | unsigned(rgb[i * 3]) << 16 | unsigned(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
        }
    }
    stbi_image_free(rgb);
    return px;
}

}  // namespace framepng
