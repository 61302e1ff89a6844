// PNG writing (see png_write.h). stb_image_write is compiled here with file-local symbols, so
// it cannot clash with another copy in a program; the deflate level reaches zlib through the
// encoder's compression-level hook, one call at a time on each thread.
// Depends on: png_write.h, /usr/include/stb/stb_image_write.h, zlib.
#include "tools/png/png_write.h"

#include <zlib.h>

#include <cstdlib>

namespace {

thread_local int deflateLevel = pngwrite::kFastDeflate;

unsigned char* ZlibCompress(unsigned char* data, int len, int* out_len, int /*quality*/) {
    uLongf size = compressBound(uLong(len));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out || compress2(out, &size, data, uLong(len), deflateLevel) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *out_len = int(size);
    return out;
}

void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
}

}  // namespace

#define STBIW_ZLIB_COMPRESS ZlibCompress
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace pngwrite {

bool WriteFile(const std::string& path, int w, int h, int channels, const unsigned char* pixels, int level) {
    deflateLevel = level;
    return stbi_write_png(path.c_str(), w, h, channels, pixels, w * channels) != 0;
}

std::string Encode(int w, int h, int channels, const unsigned char* pixels, int level) {
    deflateLevel = level;
    std::string png;
    if (!stbi_write_png_to_func(AppendBytes, &png, w, h, channels, pixels, w * channels)) png.clear();
    return png;
}

}  // namespace pngwrite
