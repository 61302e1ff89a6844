// surface_test.cpp: the surface's pixel copy without a context: premultiplication by depth,
// partial writes (premultiplied, RGBA only, clipped), release.
// Depends on: graphics/surface.h, graphics/gl_calls.h, GoogleTest.
#include "graphics/surface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/gl_calls.h"

namespace {

unsigned char* Copy(const std::vector<uint8_t>& px) {
    unsigned char* p = (unsigned char*)malloc(px.size());
    memcpy(p, px.data(), px.size());
    return p;
}

std::vector<uint8_t> Bytes(const gxtkSurface* s) {
    return std::vector<uint8_t>(s->data, s->data + (size_t)s->width * s->height * s->depth);
}

TEST(Surface, SetDataPremultipliesByDepth) {
    struct Case {
        int depth;
        int format;
        std::vector<uint8_t> in, out;  // two pixels
    } cases[] = {
        {1, GL_LUMINANCE, {200, 7}, {200, 7}},
        {2, GL_LUMINANCE_ALPHA, {200, 128, 255, 0}, {100, 128, 0, 0}},
        {3, GL_RGB, {1, 2, 3, 250, 251, 252}, {1, 2, 3, 250, 251, 252}},
        {4, GL_RGBA, {255, 255, 255, 128, 90, 60, 30, 0}, {128, 128, 128, 128, 0, 0, 0, 0}},
        {4, GL_RGBA, {255, 100, 3, 255, 255, 100, 3, 1}, {255, 100, 3, 255, 1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        gxtkSurface* s = new gxtkSurface();
        s->SetData(Copy(c.in), 2, 1, c.depth);
        EXPECT_EQ(s->format, c.format);
        EXPECT_EQ(Bytes(s), c.out);
        EXPECT_EQ(s->Width(), 2);
        EXPECT_EQ(s->Height(), 1);
        EXPECT_TRUE(s->Loaded());
    }
}

TEST(Surface, SetSubDataWritesPremultipliedRgbaClippedToTheSurface) {
    gxtkSurface* s = new gxtkSurface();
    s->SetData(nullptr, 3, 2, 4);  // as CreateSurface makes it: no copy yet
    const unsigned src[4] = {0x80FF0000u, 0xFF00FF00u, 0x00FFFFFFu, 0xFF0000FFu};
    s->SetSubData(2, 1, 2, 2, src, 2);  // only the top-left source pixel lands, at (2, 1)
    ASSERT_NE(s->data, nullptr);
    std::vector<uint8_t> want(3 * 2 * 4, 0);
    const uint8_t halfRed[4] = {128, 0, 0, 128};
    memcpy(&want[(1 * 3 + 2) * 4], halfRed, 4);
    EXPECT_EQ(Bytes(s), want);

    s->SetSubData(-1, 0, 2, 1, src, 2);  // clipped on the left: the second source pixel lands at (0, 0)
    EXPECT_EQ(std::vector<uint8_t>(s->data, s->data + 4), (std::vector<uint8_t>{0, 255, 0, 255}));
    s->SetSubData(5, 5, 2, 2, src, 2);  // entirely outside: nothing
    s->SetSubData(0, 0, 0, 5, src, 2);
}

TEST(Surface, SetSubDataIgnoresSurfacesWithoutAlphaChannels) {
    gxtkSurface* s = new gxtkSurface();
    s->SetData(Copy({1, 2, 3, 4, 5, 6}), 2, 1, 3);
    const unsigned src[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
    s->SetSubData(0, 0, 2, 1, src, 2);
    EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

TEST(Surface, DiscardReleasesTheCopyAndCanBeRepeated) {
    gxtkSurface* s = new gxtkSurface();
    s->SetData(Copy({1, 2, 3, 4}), 1, 1, 4);
    s->seq = 7;  // a texture of an earlier context: only forgotten, never deleted here
    s->Discard();
    EXPECT_EQ(s->data, nullptr);
    EXPECT_EQ(s->seq, 7);
    s->Discard();
    EXPECT_EQ(s->data, nullptr);
}

}  // namespace
