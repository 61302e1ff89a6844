// image_file_test.cpp: decoding of image files: channel counts kept, and every kind of broken or
// hostile file gives null (no crash, no giant allocation).
// Depends on: graphics/image_file.h, test_png.h, GoogleTest.
#include "graphics/image_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/graphics/test_png.h"

namespace {

struct Decoded {
    unsigned char* pixels = nullptr;
    int w = 0, h = 0, depth = 0;
    ~Decoded() { free(pixels); }
};

void DecodeBytes(const std::vector<uint8_t>& bytes, Decoded* out) {
    FILE* f = tmpfile();
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
    rewind(f);
    out->pixels = koDecodeImageFile(f, &out->w, &out->h, &out->depth);
    fclose(f);
}

std::vector<uint8_t> Ramp(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = (uint8_t)(i * 37 + 11);
    return v;
}

TEST(ImageFile, KeepsTheFilesOwnChannelsAndPixels) {
    for (int channels = 1; channels <= 4; ++channels) {
        SCOPED_TRACE(channels);
        std::vector<uint8_t> px = Ramp(5 * 3 * channels);
        Decoded d;
        DecodeBytes(testpng::Encode(5, 3, channels, px), &d);
        ASSERT_NE(d.pixels, nullptr);
        EXPECT_EQ(d.w, 5);
        EXPECT_EQ(d.h, 3);
        EXPECT_EQ(d.depth, channels);
        EXPECT_EQ(std::vector<uint8_t>(d.pixels, d.pixels + px.size()), px);
    }
}

TEST(ImageFile, SideOfExactly16384IsAccepted) {
    Decoded d;
    DecodeBytes(testpng::Encode(16384, 1, 1, std::vector<uint8_t>(16384, 7)), &d);
    ASSERT_NE(d.pixels, nullptr);
    EXPECT_EQ(d.w, 16384);
}

// IHDR + empty IDAT: enough for the header check, nothing behind it.
std::vector<uint8_t> HeaderOnly(int w, int h, int channels) {
    return testpng::PngFromZlib(w, h, channels, testpng::StoredZlib({0}));
}

TEST(ImageFile, BrokenOrHostileFilesGiveNull) {
    std::vector<uint8_t> good = testpng::Encode(8, 8, 4, Ramp(8 * 8 * 4));
    std::vector<uint8_t> badFilter = good;
    badFilter[8 + 25 + 8 + 7] = 9;  // first row's filter byte (after IDAT header and zlib/stored headers)
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty file", {}},
        {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
        {"cut in the middle of the pixels",
         std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"unknown row filter", badFilter},
        {"a GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'}},
        {"a JPEG header", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0}},
        {"zero width", HeaderOnly(0, 4, 4)},
        {"16385 pixels wide", HeaderOnly(16385, 1, 1)},
        {"16385 pixels high", HeaderOnly(1, 16385, 1)},
        {"16384 x 16384 RGBA (1 GiB of pixels)", HeaderOnly(16384, 16384, 4)},
        {"1x1 whose data inflates to 8 MiB", testpng::PngFromZlib(1, 1, 1, testpng::ZeroBombZlib(8 << 20))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d;
        DecodeBytes(c.bytes, &d);
        EXPECT_EQ(d.pixels, nullptr);
    }
}

TEST(ImageFile, FilesOver64MiBAreRefusedUnread) {
    // A valid image followed by padding up to 64 MiB + 1 (sparse: costs no disk).
    std::vector<uint8_t> good = testpng::Encode(2, 2, 4, Ramp(16));
    FILE* f = tmpfile();
    ASSERT_NE(f, nullptr);
    fwrite(good.data(), 1, good.size(), f);
    ASSERT_EQ(ftruncate(fileno(f), kImageFileMaxBytes + 1), 0);
    rewind(f);
    int w, h, depth;
    EXPECT_EQ(koDecodeImageFile(f, &w, &h, &depth), nullptr);
    fclose(f);
    EXPECT_EQ(koDecodeImageFile(nullptr, &w, &h, &depth), nullptr);
}

// Every single-byte corruption of a small image decodes or fails cleanly (run under the
// sanitizers this catches reads and writes out of bounds in the decoder).
TEST(ImageFile, SurvivesEveryByteCorrupted) {
    std::vector<uint8_t> good = testpng::Encode(6, 5, 4, Ramp(6 * 5 * 4));
    for (size_t i = 0; i < good.size(); ++i) {
        for (uint8_t value : {0x00, 0xFF, 0x80}) {
            std::vector<uint8_t> bad = good;
            bad[i] = value;
            Decoded d;
            DecodeBytes(bad, &d);
            if (d.pixels) {
                EXPECT_GE(d.depth, 1);
                EXPECT_LE(d.depth, 4);
            }
        }
    }
}

}  // namespace
