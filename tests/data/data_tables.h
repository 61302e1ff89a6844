// data_tables.h: what the game loads from its data folder, as the tests expect it: every
// picture with its frame size, frame count and the frames the game draws, every sound effect
// with its longest allowed length, and the music. Depends on the standard library only.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace datatest {

struct SheetSpec {
    std::string stem;
    int frame_w, frame_h, frames, columns;
    std::vector<int> drawn;  // frames the game draws: they must hold a picture
    bool opaque_backdrop;    // a full-screen backdrop rather than a sprite on transparency
};

inline std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

inline std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline const std::vector<SheetSpec>& Sheets() {
    static const std::vector<SheetSpec> sheets = {
        {"hopkin", 16, 16, 256, 16, Join(Range(0, 8), {25, 66}), false},
        {"gfx", 20, 20, 9, 9, Range(0, 8), false},
        {"heart", 32, 32, 1, 1, {0}, false},
        {"BadgesA", 64, 64, 64, 8, Range(0, 63), false},
        {"fonts/glyphic", 16, 16, 128, 16, Join(Join(Range(1, 94), Range(96, 108)), Range(112, 124)), false},
        {"common/Testcard_Circle", 256, 256, 1, 1, {0}, false},
        {"common/StudioLogo", 256, 256, 1, 1, {0}, false},
        {"common/dpad", 32, 32, 16, 4, {1, 4, 5, 6, 9}, false},
        {"common/Buttons", 64, 64, 16, 4, {0, 1, 2, 8, 9, 10, 12}, false},
        {"parts", 8, 8, 256, 16, Range(0, 255), false},
        {"common/icons", 32, 32, 16, 4, {0, 1, 3, 6, 7}, false},
        {"logo", 256, 128, 1, 1, {0}, false},
        {"menu", 256, 256, 4, 4, {0}, true},
    };
    return sheets;
}

struct SoundLimits {
    int number;
    double max_seconds;
};

inline const std::vector<SoundLimits>& Sounds() {
    static const std::vector<SoundLimits> sounds = {{1, 1.5},  {2, 1.5},  {3, 1.5},  {4, 1.5},
                                                    {5, 1.5},  {6, 1.5},  {12, 3.0}, {13, 1.5},
                                                    {95, 1.5}, {96, 3.0}, {98, 1.5}, {99, 1.5}};
    return sounds;
}

inline std::string SoundFile(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "sfx/%03d.wav", number);
    return name;
}

constexpr const char* kMusicFile = "sfx/Zavezoviv.ogg";
constexpr const char* kDefaultFontFile = "zest_font.png";

// The three resolutions: file suffix and scale.
struct Resolution {
    const char* suffix;
    int scale;
};
constexpr Resolution kResolutions[] = {{"", 1}, {"-hd", 2}, {"-hd2", 4}};

}  // namespace datatest
