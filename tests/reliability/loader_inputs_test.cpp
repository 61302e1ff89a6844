// Files that once broke a loader, kept from fuzzing and probing (inputs/<loader>/): each
// goes through its loader again, which must refuse it or hand back exactly what it reports,
// with nothing leaked and no giant allocation on the way (in the sanitizer build this test runs
// with the leak check on and a 64 MiB ceiling on any one block).
// Depends on: audio/sound_data.h, graphics/image_file.h, runtime (String::Load), gtest.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/sound_data.h"
#include "graphics/image_file.h"
#include "runtime/strings.h"

namespace {

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> files;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] != '.') files.push_back(dir + "/" + e->d_name);
        }
        closedir(d);
    }
    return files;
}

// Loads the file and returns what is wrong with the result, or "".
using Loader = std::string (*)(FILE* f);

std::string CheckSound(unsigned char* pcm, int length, int channels, int format) {
    if (!pcm) return "";
    std::string problem;
    if ((channels != 1 && channels != 2) || (format != 1 && format != 2) || length <= 0)
        problem = "bad format";
    free(pcm);
    return problem;
}

const struct {
    const char* folder;
    Loader load;
} kLoaders[] = {
    {"ogg",
     [](FILE* f) {
         int length = 0, channels = 0, format = 0, hertz = 0;
         unsigned char* pcm = LoadOGG(f, &length, &channels, &format, &hertz);
         return CheckSound(pcm, length, channels, format);
     }},
    {"wav",
     [](FILE* f) {
         int length = 0, channels = 0, format = 0, hertz = 0;
         unsigned char* pcm = LoadWAV(f, &length, &channels, &format, &hertz);
         return CheckSound(pcm, length, channels, format);
     }},
    {"png",
     [](FILE* f) {
         int w = 0, h = 0, d = 0;
         unsigned char* pixels = koDecodeImageFile(f, &w, &h, &d);
         std::string problem = pixels && (w < 1 || h < 1 || d < 1 || d > 4) ? "bad size" : "";
         free(pixels);
         return problem;
     }},
    {"text",
     [](FILE* f) {
         String text = String::Load(f);
         return std::string(text.Length() < 0 ? "negative length" : "");
     }},
};

TEST(LoaderInputs, EveryKeptInputIsRefusedOrLoadedWhole) {
    int seen = 0;
    for (const auto& loader : kLoaders) {
        for (const std::string& path : FilesIn(std::string(TT_INPUTS_DIR) + "/" + loader.folder)) {
            FILE* f = fopen(path.c_str(), "rb");
            ASSERT_NE(f, nullptr) << path;
            EXPECT_EQ(loader.load(f), "") << path;
            fclose(f);
            ++seen;
        }
    }
    EXPECT_GT(seen, 0) << "the kept inputs were not found in " << TT_INPUTS_DIR;
}

}  // namespace
