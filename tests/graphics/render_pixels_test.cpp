// render_pixels_test.cpp: what the renderer really puts on screen, read back from an OpenGL
// window (Mesa's software renderer renders these exactly): colours, blending, scissor, sequences
// of blend and scissor changes against each command drawn alone, images drawn whole
// (premultiplied, nearest sampling, odd sizes, the power-of-two fallback), the rotate/scale order
// of DrawImage2, ovals and polygons, partial texture updates, textures surviving a new context,
// and read-backs on a driver that reads only RGBA.
// Depends on: graphics_test_env.h (GLFW window, fixtures), graphics/, GoogleTest. Runs under Xvfb.
#include <algorithm>
#include <random>
#include <vector>

#include "tests/graphics/graphics_test_env.h"

namespace {

using gfxtest::Rgb;

class RenderPixels : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(window.Open(64, 64));
        dev = gfxtest::StartGraphics();
        gfxtest::BeginFrame(dev);
        dev->Cls(0, 0, 0);
    }
    void TearDown() override {
        ko_gl_SetRefuseNpot(false);
        ko_gl_SetRefuseBgraReads(false);
    }

    gfxtest::Pixels Finish() {
        dev->EndRender();
        return gfxtest::ReadAll(dev);
    }

    gfxtest::Window window;
    gxtkGraphics* dev = nullptr;
};

TEST_F(RenderPixels, RectangleCoversExactlyItsPixels) {
    dev->SetColor(10, 200, 30);
    dev->DrawRect(4, 6, 5, 3);
    gfxtest::Pixels p = Finish();
    for (int y = 4; y < 11; ++y)
        for (int x = 2; x < 11; ++x) {
            bool inside = x >= 4 && x < 9 && y >= 6 && y < 9;
            EXPECT_EQ(p.Rgb(x, y), inside ? Rgb(10, 200, 30) : 0u) << x << "," << y;
        }
}

TEST_F(RenderPixels, BlendModes) {
    struct Case {
        const char* name;
        int mode;
        float back[3], colour[3], alpha;
        unsigned expected;
    } cases[] = {
        // 255 * 0.5 truncates to 127 in the premultiplied colour; black behind adds nothing.
        {"half white over black", 0, {0, 0, 0}, {255, 255, 255}, 0.5f, Rgb(127, 127, 127)},
        {"half red over blue", 0, {0, 0, 200}, {255, 0, 0}, 0.5f, Rgb(127, 0, 100)},
        {"additive adds", 1, {100, 50, 0}, {20, 30, 40}, 1, Rgb(120, 80, 40)},
        {"additive saturates", 1, {200, 0, 0}, {100, 0, 0}, 1, Rgb(255, 0, 0)},
        {"mode 2 is alpha blending", 2, {0, 0, 200}, {255, 0, 0}, 0.5f, Rgb(127, 0, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfxtest::BeginFrame(dev);
        dev->Cls(c.back[0], c.back[1], c.back[2]);
        dev->SetBlend(c.mode);
        dev->SetColor(c.colour[0], c.colour[1], c.colour[2]);
        dev->SetAlpha(c.alpha);
        dev->DrawRect(0, 0, 8, 8);
        EXPECT_EQ(Finish().Rgb(3, 3), c.expected);
    }
}

TEST_F(RenderPixels, ScissorClipsFromTheTopLeftAndFullWindowTurnsItOff) {
    dev->SetScissor(10, 20, 8, 4);
    dev->SetColor(255, 255, 255);
    dev->DrawRect(0, 0, 64, 64);
    dev->SetScissor(0, 0, 64, 64);
    dev->SetColor(255, 0, 0);
    dev->DrawRect(40, 40, 4, 4);
    gfxtest::Pixels p = Finish();
    EXPECT_EQ(p.Rgb(10, 20), Rgb(255, 255, 255));
    EXPECT_EQ(p.Rgb(17, 23), Rgb(255, 255, 255));
    EXPECT_EQ(p.Rgb(9, 20), 0u);
    EXPECT_EQ(p.Rgb(18, 23), 0u);
    EXPECT_EQ(p.Rgb(10, 19), 0u);
    EXPECT_EQ(p.Rgb(10, 24), 0u);
    EXPECT_EQ(p.Rgb(10, 63 - 20), 0u);         // not flipped the wrong way
    EXPECT_EQ(p.Rgb(41, 41), Rgb(255, 0, 0));  // outside the old rectangle: scissor is off
}

// The renderer skips setting a scissor box GL already holds; a new context (the host re-creates
// the window) holds none, so the same box in the next frame must still clip.
TEST_F(RenderPixels, ScissorBoxOfTheLastFrameClipsAgainInANewContext) {
    dev->SetScissor(10, 20, 8, 4);
    dev->EndRender();
    ASSERT_TRUE(window.Open(64, 64));
    dev->BeginRender();  // the device alone: the graphics module's full-window reset is not there
    dev->Cls(0, 0, 0);
    dev->SetScissor(10, 20, 8, 4);
    dev->SetColor(255, 255, 255);
    dev->SetAlpha(1);
    dev->DrawRect(0, 0, 64, 64);
    gfxtest::Pixels p = Finish();
    EXPECT_EQ(p.Rgb(10, 20), Rgb(255, 255, 255));
    EXPECT_EQ(p.Rgb(9, 20), 0u);
    EXPECT_EQ(p.Rgb(40, 40), 0u);
}

// ---- Blend and scissor state across a frame
// The renderer skips setting a blend mode or scissor box that GL already holds. Each command of a
// sequence below draws one 8 x 8 cell of the window under its own blend mode and scissor, so
// whatever state it is drawn with shows in its cell alone; the frame must match, cell by cell, each
// command drawn alone in a fresh frame by a fresh renderer.

enum { kCell = 8, kCellsPerRow = 8, kWindow = kCell * kCellsPerRow };  // the fixture's window
const float kBack[3] = {50, 80, 110};  // not black, so that adding and blending differ

struct Box {
    int x, y, w, h;
};
const Box kWholeWindow = {0, 0, kWindow, kWindow};

// A scissor box over `cells` cells of one row from cell `first` on, inset so that it clips each.
Box BoxOver(int first, int cells) {
    return {first % kCellsPerRow * kCell + 1, first / kCellsPerRow * kCell + 2, cells * kCell - 3, 4};
}

struct StateCommand {
    int blend;
    Box scissor;
};

// Draws command i (its state, its colour, a rectangle over its own cell).
void DrawCommand(gxtkGraphics* dev, const StateCommand& c, int i) {
    dev->SetBlend(c.blend);
    dev->SetScissor(c.scissor.x, c.scissor.y, c.scissor.w, c.scissor.h);
    dev->SetColor((float)(i * 37 % 200 + 40), (float)(i * 71 % 200 + 30), (float)(i * 113 % 200 + 20));
    dev->SetAlpha(i % 2 ? 1.0f : 0.5f);
    dev->DrawRect((float)(i % kCellsPerRow * kCell), (float)(i / kCellsPerRow * kCell), kCell, kCell);
}

// Starts a frame of the renderer alone (the graphics module's reset would set the state itself).
void StartStateFrame(gxtkGraphics* dev) {
    dev->BeginRender();
    dev->SetScissor(0, 0, kWindow, kWindow);  // the clear must not be clipped by a stale box
    dev->Cls(kBack[0], kBack[1], kBack[2]);
}

// The sequence drawn as one frame by `dev`.
gfxtest::Pixels DrawSequence(gxtkGraphics* dev, const std::vector<StateCommand>& seq) {
    StartStateFrame(dev);
    for (size_t i = 0; i < seq.size(); ++i) DrawCommand(dev, seq[i], (int)i);
    dev->EndRender();
    return gfxtest::ReadAll(dev);
}

// Each command drawn alone in a fresh frame by a fresh renderer, its cell copied into one picture.
gfxtest::Pixels DrawEachAlone(const std::vector<StateCommand>& seq) {
    gxtkGraphics* dev = new gxtkGraphics(gfxtest::Port());
    StartStateFrame(dev);
    dev->EndRender();
    gfxtest::Pixels expected = gfxtest::ReadAll(dev);  // the background where no command draws
    for (size_t i = 0; i < seq.size(); ++i) {
        int x = (int)i % kCellsPerRow * kCell, y = (int)i / kCellsPerRow * kCell;
        dev = new gxtkGraphics(gfxtest::Port());
        StartStateFrame(dev);
        DrawCommand(dev, seq[i], (int)i);
        dev->EndRender();
        dev->ReadPixels(expected.argb, x, y, kCell, kCell, y * kWindow + x, kWindow);
    }
    return expected;
}

// Random commands over every cell, with any blend mode: each keeps the box before it (while that
// covers its cell), takes a new one over it and up to two more cells, or the whole window.
std::vector<StateCommand> RandomSequence(unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<StateCommand> seq;
    Box box = kWholeWindow;
    int boxEnd = kCellsPerRow * kCellsPerRow;  // the cell after the last one the box covers
    for (int i = 0; i < kCellsPerRow * kCellsPerRow; ++i) {
        int pick = (int)(rng() % 4);
        if (pick == 0 || (pick == 1 && i >= boxEnd)) {
            box = kWholeWindow, boxEnd = kCellsPerRow * kCellsPerRow;
        } else if (pick >= 2) {
            int cells = std::min((int)(rng() % 3) + 1, kCellsPerRow - i % kCellsPerRow);
            box = BoxOver(i, cells), boxEnd = i + cells;
        }
        seq.push_back({(int)(rng() % 3), box});
    }
    return seq;
}

TEST_F(RenderPixels, BlendAndScissorChangesDrawAsEachCommandAlone) {
    const int add = gxtkGraphics::kBlendAdditive, alpha = gxtkGraphics::kBlendAlpha;
    const Box whole = kWholeWindow;
    // Commands 0-17; the frame starts additive and ends additive in a box, and is drawn twice.
    std::vector<StateCommand> named = {
        {add, whole},             // 0: additive, as the frame before ended
        {alpha, whole},           // 1: back to alpha
        {alpha, whole},           // 2: the same again
        {add, whole},             // 3: additive
        {add, whole},             // 4: the same again
        {2, whole},               // 5: any mode but additive blends as alpha does
        {add, BoxOver(6, 2)},     // 6: a box
        {add, BoxOver(6, 2)},     // 7: the same box again
        {alpha, BoxOver(8, 2)},   // 8: another box...
        {alpha, BoxOver(9, 2)},   // 9: ...and another straight after
        {alpha, whole},           // 10: the whole window again
        {alpha, whole},           // 11: the same again
        {alpha, BoxOver(12, 3)},  // 12: a box,
        {add, whole},             // 13: the whole window,
        {add, BoxOver(12, 3)},    // 14: the same box
        {add, BoxOver(15, 1)},    // 15: a box with the blend unchanged
        {alpha, whole},           // 16
        {add, BoxOver(17, 1)},    // 17: additive in a box to end with
    };
    std::vector<std::vector<StateCommand>> frames = {named, named};
    for (unsigned seed = 1; seed <= 3; ++seed) frames.push_back(RandomSequence(seed));
    // One renderer through all the frames: a frame also starts from the state the last one left.
    for (size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        // The references first: the frame then starts on whatever GL state they left behind.
        gfxtest::Pixels want = DrawEachAlone(frames[f]);
        gfxtest::Pixels got = DrawSequence(dev, frames[f]);
        for (int y = 0; y < kWindow; ++y)
            for (int x = 0; x < kWindow; ++x)
                ASSERT_EQ(got.Rgb(x, y), want.Rgb(x, y))
                    << "at " << x << "," << y << ", command " << y / kCell * kCellsPerRow + x / kCell;
    }
}

// Pixels of a w x h image with `channels` channels, all different, alpha (if any) varied.
std::vector<uint8_t> TestImage(int w, int h, int channels) {
    std::vector<uint8_t> px((size_t)w * h * channels);
    for (size_t i = 0; i < px.size(); ++i) px[i] = (uint8_t)(i * 53 + 17);
    if (channels == 2 || channels == 4)
        for (size_t i = channels - 1; i < px.size(); i += channels) px[i] = (uint8_t)(i * 29 % 256);
    return px;
}

// What a pixel of the image looks like over black: premultiplied colour, grey spread to RGB.
unsigned ExpectedOverBlack(const std::vector<uint8_t>& px, int i, int channels) {
    const uint8_t* p = &px[(size_t)i * channels];
    unsigned a = (channels == 2 || channels == 4) ? p[channels - 1] : 255;
    unsigned r = p[0], g = channels >= 3 ? p[1] : p[0], b = channels >= 3 ? p[2] : p[0];
    return Rgb(r * a / 255, g * a / 255, b * a / 255);
}

TEST_F(RenderPixels, ImagesDrawnWholeShowTheirPixelsExactly) {
    struct Case {
        int w, h, channels;
        bool refuseNpot;
    } cases[] = {
        {5, 3, 4, false},                     // RGBA, odd size
        {4, 4, 4, false},  {6, 2, 3, false},  // RGB
        {3, 5, 2, false},                     // grey + alpha
        {7, 1, 1, false},                     // grey
        {20, 12, 4, true},                    // driver without odd sizes: 32 x 16 texture, same picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.w << "x" << c.h << "x" << c.channels << (c.refuseNpot ? " pot" : ""));
        ko_gl_SetRefuseNpot(c.refuseNpot);
        std::vector<uint8_t> px = TestImage(c.w, c.h, c.channels);
        gxtkSurface* s = gfxtest::LoadFixture(dev, "whole.png", c.w, c.h, c.channels, px);
        ASSERT_NE(s, nullptr);
        gfxtest::BeginFrame(dev);
        dev->Cls(0, 0, 0);
        dev->DrawSurface(s, 7, 9);
        gfxtest::Pixels p = Finish();
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                ASSERT_EQ(p.Rgb(7 + x, 9 + y), ExpectedOverBlack(px, y * c.w + x, c.channels))
                    << x << "," << y;
        EXPECT_EQ(p.Rgb(6, 9), 0u);
        EXPECT_EQ(p.Rgb(7 + c.w, 9 + c.h - 1), 0u);
        if (c.refuseNpot) {
            EXPECT_FLOAT_EQ(s->uscale, 1.0f / 32);
            EXPECT_FLOAT_EQ(s->vscale, 1.0f / 16);
        } else {
            EXPECT_FLOAT_EQ(s->uscale, 1.0f / c.w);
        }
    }
}

// A 4 x 2 image, red top-left pixel, blue elsewhere.
gxtkSurface* MarkedImage(gxtkGraphics* dev) {
    std::vector<uint8_t> px(4 * 2 * 4);
    for (int i = 0; i < 8; ++i) px[i * 4 + 2] = 255, px[i * 4 + 3] = 255;
    px[0] = 255, px[2] = 0;
    return gfxtest::LoadFixture(dev, "marked.png", 4, 2, 4, px);
}

TEST_F(RenderPixels, DrawImage2ScalesThenRotatesThenPlacesAtTheHandle) {
    c_Image* img = (new c_Image())->m_new()->p_Init(MarkedImage(dev), 1, 0);
    ko_graphics_DrawImage2(img, 20, 20, 90, 2, 2, 0);
    gfxtest::Pixels p = Finish();
    // Local (u, v) -> scaled (2u, 2v) -> turned 90 degrees counter-clockwise (2v, -2u) -> + (20, 20).
    const unsigned red = Rgb(255, 0, 0), blue = Rgb(0, 0, 255);
    EXPECT_EQ(p.Rgb(20, 18), red);
    EXPECT_EQ(p.Rgb(21, 19), red);
    EXPECT_EQ(p.Rgb(22, 18), blue);  // second row of the image
    EXPECT_EQ(p.Rgb(20, 12), blue);  // last column
    EXPECT_EQ(p.Rgb(23, 12), blue);
    EXPECT_EQ(p.Rgb(24, 18), 0u);
    EXPECT_EQ(p.Rgb(20, 20), 0u);
    EXPECT_EQ(p.Rgb(20, 11), 0u);
}

TEST_F(RenderPixels, OvalAndPolygonCoverTheirInsides) {
    dev->SetColor(0, 255, 0);
    dev->DrawOval(10, 10, 20, 20);
    Array<float> triangle(6);
    const float corners[6] = {40, 10, 60, 10, 50, 30};
    for (int i = 0; i < 6; ++i) triangle[i] = corners[i];
    dev->SetColor(0, 0, 255);
    dev->DrawPoly(triangle);
    gfxtest::Pixels p = Finish();
    EXPECT_EQ(p.Rgb(20, 20), Rgb(0, 255, 0));
    EXPECT_EQ(p.Rgb(28, 20), Rgb(0, 255, 0));
    EXPECT_EQ(p.Rgb(11, 11), 0u);  // outside the circle, inside its box
    EXPECT_EQ(p.Rgb(50, 16), Rgb(0, 0, 255));
    EXPECT_EQ(p.Rgb(42, 28), 0u);
}

TEST_F(RenderPixels, WritePixelsUpdatesTheLiveTexture) {
    gxtkSurface* s = dev->CreateSurface(4, 3);
    ASSERT_NE(s, nullptr);
    Array<int> argb(4 * 3 + 2);
    for (int i = 0; i < argb.Length(); ++i) argb[i] = (int)(0xFF000000u | (unsigned)(i * 20) << 8);
    argb[2] = (int)0x80FF0000u;  // half-transparent red: premultiplied to 128
    struct Case {
        int x, y, w, h, offset, pitch;
    } cases[] = {
        {0, 0, 4, 3, 2, 4},  // whole rows: one upload
        {1, 1, 2, 2, 0, 4},  // a sub-rectangle: row by row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        dev->WritePixels2(s, argb, c.x, c.y, c.w, c.h, c.offset, c.pitch);
        gfxtest::BeginFrame(dev);
        dev->Cls(0, 0, 0);
        dev->DrawSurface(s, 0, 0);
        gfxtest::Pixels p = Finish();
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                unsigned src = (unsigned)argb[c.offset + y * c.pitch + x], a = src >> 24;
                unsigned want =
                    Rgb((src >> 16 & 255) * a / 255, (src >> 8 & 255) * a / 255, (src & 255) * a / 255);
                EXPECT_EQ(p.Rgb(c.x + x, c.y + y), want) << x << "," << y;
            }
    }
}

// WebGL reads pixels back only as RGBA: on such a driver the read-back gives the same colours.
TEST_F(RenderPixels, ReadPixelsGivesTheSameColoursWhereOnlyRgbaIsRead) {
    dev->SetColor(10, 20, 30);
    dev->DrawRect(1, 1, 2, 1);
    dev->EndRender();
    for (bool refuse : {false, true}) {
        SCOPED_TRACE(refuse);
        ko_gl_SetRefuseBgraReads(refuse);
        Array<int> out(2);
        dev->ReadPixels(out, 1, 1, 2, 1, 0, 2);
        EXPECT_EQ((unsigned)out[0] & 0xFFFFFFu, Rgb(10, 20, 30));
        EXPECT_EQ((unsigned)out[1] & 0xFFFFFFu, Rgb(10, 20, 30));
    }
}

TEST_F(RenderPixels, ReadPixelsHonoursOffsetAndPitch) {
    dev->SetColor(1, 2, 3);
    dev->DrawRect(2, 3, 1, 1);
    dev->SetColor(4, 5, 6);
    dev->DrawRect(3, 4, 1, 1);
    dev->EndRender();
    Array<int> out(3 + 5 * 2);
    dev->ReadPixels(out, 2, 3, 2, 2, 3, 5);
    EXPECT_EQ((unsigned)out[3] & 0xFFFFFFu, Rgb(1, 2, 3));
    EXPECT_EQ((unsigned)out[3 + 5 + 1] & 0xFFFFFFu, Rgb(4, 5, 6));
    EXPECT_EQ(out[0], 0);      // before the offset: untouched
    EXPECT_EQ(out[3 + 2], 0);  // beyond the width in the pitch gap: untouched
    Array<int> tooSmall(3);
    dev->ReadPixels(tooSmall, 0, 0, 2, 2, 0, 2);  // would overrun: ignored
    EXPECT_EQ(tooSmall[0], 0);
}

TEST_F(RenderPixels, TexturesComeBackAfterANewContext) {
    std::vector<uint8_t> px = TestImage(3, 2, 4);
    gxtkSurface* old = gfxtest::LoadFixture(dev, "ctx.png", 3, 2, 4, px);
    ASSERT_NE(old, nullptr);
    int firstSeq = old->seq;

    ASSERT_TRUE(window.Open(64, 64));  // the host re-creates the window: a new context
    gxtkSurface* fresh = gfxtest::LoadFixture(dev, "ctx2.png", 2, 2, 3, std::vector<uint8_t>(12, 90));
    ASSERT_NE(fresh, nullptr);
    // The old surface's texture name may now belong to the fresh one; discarding the stale
    // copy must not delete it.
    gxtkSurface* stale = gfxtest::LoadFixture(dev, "stale.png", 1, 1, 3, {1, 2, 3});
    stale->seq = firstSeq;
    stale->texture = fresh->texture;
    stale->Discard();
    EXPECT_EQ(stale->data, nullptr);

    gfxtest::BeginFrame(dev);
    dev->Cls(0, 0, 0);
    dev->DrawSurface(old, 0, 0);
    dev->DrawSurface(fresh, 10, 0);
    gfxtest::Pixels p = Finish();
    EXPECT_NE(old->seq, firstSeq);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(p.Rgb(i % 3, i / 3), ExpectedOverBlack(px, i, 4)) << i;
    EXPECT_EQ(p.Rgb(11, 1), Rgb(90, 90, 90));
}

}  // namespace
