// Frame PNG files (see frame_png.h). stb's reader is compiled here with file-local symbols so it
// cannot clash with the game's own image decoder; writing goes through the shared PNG writer.
// Depends on: frame_png.h, tools/png/png_write.h, /usr/include/stb/stb_image.h.
#include "tests/common/frame_png.h"

#include "tools/png/png_write.h"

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
    return pngwrite::WriteFile(path, w, h, 3, rgb.data(), pngwrite::kSmallestDeflate);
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
