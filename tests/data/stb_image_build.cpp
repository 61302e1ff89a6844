// stb_image_build.cpp: the PNG decoder the data tests read pictures with, compiled from
// libstb-dev's header with file-local symbols so it cannot clash with the game's own copy.
// Depends on /usr/include/stb/stb_image.h.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "tests/data/data_fixture.h"

namespace datatest {

Picture LoadPicture(const std::string& path) {
    Picture p;
    int comp = 0;
    stbi_uc* px = stbi_load(path.c_str(), &p.w, &p.h, &comp, 0);
    if (!px) return Picture();
    p.channels = comp;
    p.pixels.assign(px, px + size_t(p.w) * p.h * comp);
    stbi_image_free(px);
    return p;
}

}  // namespace datatest
