// graphics_module_test.cpp: images and the graphics module without a context (GL null mode):
// image flags, frames cut from sheets and the error for frames outside the surface, the matrix
// stack, lazy matrix hand-over, DrawImage2 against DrawImage, the frame reset and the default font.
// Depends on: graphics_test_env.h, graphics/, GoogleTest.
#include <unistd.h>

#include <cstdio>

#include "tests/graphics/graphics_test_env.h"

namespace {

// Each test runs with GL null mode, so no context is needed. It uses a 640 by 480 device and a
// freshly initialised module bound to a new renderer.
class GraphicsModule : public ::testing::Test {
   protected:
    void SetUp() override {
        ko_gl_SetNullMode(true);
        gfxtest::SetDeviceSize(640, 480);
        dev = gfxtest::StartGraphics();
    }
    gxtkGraphics* dev = nullptr;
};

// Writes a w by h, four-channel file under ./data with every byte 200, and returns the name
// LoadImage takes.
String Sheet(const char* name, int w, int h) {
    return gfxtest::WriteImage(name, w, h, 4, std::vector<uint8_t>((size_t)w * h * 4, 200));
}

// Equality and printing let EXPECT_EQ compare and report whole frame lists.
struct FrameXY {
    int x, y;
    bool operator==(const FrameXY& o) const { return x == o.x && y == o.y; }
};
std::ostream& operator<<(std::ostream& os, const FrameXY& f) {
    return os << "(" << f.x << "," << f.y << ")";
}

// Top-left source corner of every frame, in frame order.
std::vector<FrameXY> Frames(c_Image* img) {
    std::vector<FrameXY> out;
    for (int i = 0; i < img->m_frames.Length(); ++i)
        out.push_back({img->m_frames[i]->m_x, img->m_frames[i]->m_y});
    return out;
}

// Flag 1 moves the handle to the middle of the frame and is then cleared. Flags 2 and 4 inset the
// frame by one pixel on each side in x or y, so 32 becomes 30 and a middle handle becomes 15.
// 65536 is set only when the single frame covers the whole surface, which any padding prevents;
// for example, 7 ends as 6.
TEST_F(GraphicsModule, FlagsOfASingleFrameImage) {
    String file = Sheet("single.png", 32, 32);
    struct Case {
        int flags;
        FrameXY frame;
        int w, h;
        float hx, hy;
        int flagsAfter;
    } cases[] = {
        {0, {0, 0}, 32, 32, 0, 0, 65536},
        {1, {0, 0}, 32, 32, 16, 16, 65536},  // mid-handle applied and cleared, whole surface
        {3, {1, 0}, 30, 32, 15, 16, 2},      // x-padding: no longer the whole surface
        {4, {0, 1}, 32, 30, 0, 0, 4},
        {7, {1, 1}, 30, 30, 15, 15, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        c_Image* img = ko_graphics_LoadImage(file, 1, c.flags);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(Frames(img), std::vector<FrameXY>{c.frame});
        EXPECT_EQ(img->m_width, c.w);
        EXPECT_EQ(img->m_height, c.h);
        EXPECT_FLOAT_EQ(img->m_handleX, c.hx);
        EXPECT_FLOAT_EQ(img->m_handleY, c.hy);
        EXPECT_EQ(img->m_flags, c.flagsAfter);
    }
}

// A 64 by 32 sheet cut into 16 by 16 frames fills a row of four before moving down 16. LoadImage
// with a count of 4 splits the width into four, so each frame is 64/4 = 16 wide and keeps the full
// height of 32.
TEST_F(GraphicsModule, FramesAreCutLikeTextOnAPage) {
    String file = Sheet("sheet.png", 64, 32);
    c_Image* img = ko_graphics_LoadImage2(file, 16, 16, 8, 0);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(Frames(img), (std::vector<FrameXY>{
                               {0, 0}, {16, 0}, {32, 0}, {48, 0}, {0, 16}, {16, 16}, {32, 16}, {48, 16}}));
    EXPECT_EQ(img->m_width, 16);
    EXPECT_EQ(img->m_flags, 0);

    c_Image* strip = ko_graphics_LoadImage(file, 4, 0);  // equal slices of the width
    EXPECT_EQ(Frames(strip), (std::vector<FrameXY>{{0, 0}, {16, 0}, {32, 0}, {48, 0}}));
    EXPECT_EQ(strip->m_width, 16);
    EXPECT_EQ(strip->m_height, 32);
    EXPECT_EQ(ko_graphics_LoadImage(file, 0, 0)->m_frames.Length(), 1);  // no division by zero

    c_Image* whole = ko_graphics_LoadImage2(file, 64, 32, 1, 0);
    EXPECT_EQ(whole->m_flags, 65536);
}

// Runtime errors print on standard output and then wait for a debugger on standard input; the
// child sends the first to standard error (where the death test looks) and closes the second.
void LoadRedirected(String file, int w, int h, int count) {
    dup2(2, 1);
    freopen("/dev/null", "r", stdin);
    ko_graphics_LoadImage2(file, w, h, count, 0);
    fflush(stdout);
    exit(0);
}

// Nine 16 by 16 frames need a third row below height 32. The other two cases are one pixel wider
// or taller than the 64 by 32 sheet.
TEST_F(GraphicsModule, FramesOutsideTheSurfaceAreARuntimeError) {
    String file = Sheet("sheet9.png", 64, 32);
    struct Case {
        int w, h, count;
    } cases[] = {{16, 16, 9}, {65, 8, 1}, {8, 33, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " x" << c.count);
        EXPECT_EXIT(LoadRedirected(file, c.w, c.h, c.count), testing::ExitedWithCode(255),
                    "Image frame outside surface");
    }
}

// Both loaders return null for a missing file. A file holding only a PNG-like signature followed
// by junk also loads as null.
TEST_F(GraphicsModule, MissingImagesGiveNull) {
    EXPECT_EQ(ko_graphics_LoadImage("no such file.png", 1, 0), nullptr);
    EXPECT_EQ(ko_graphics_LoadImage2("no such file.png", 8, 8, 1, 0), nullptr);
    testpng::WriteFile("data/broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
    EXPECT_EQ(ko_graphics_LoadImage("broken.png", 1, 0), nullptr);
}

// After 33 pushes the stack holds 384 floats. Each pop restores the x translation that the
// matching push saved, and the last pop leaves the context untransformed at depth 0.
TEST_F(GraphicsModule, MatrixStackDoublesAndRestoresInOrder) {
    c_GraphicsContext* ctx = ko_graphics_context;
    for (int i = 0; i < 33; ++i) {
        ko_graphics_PushMatrix();
        ko_graphics_Translate(1, 0);
    }
    EXPECT_EQ(ctx->m_matrixStack.Length(), 384);
    EXPECT_FLOAT_EQ(ctx->m_tx, 33);
    for (int i = 32; i >= 0; --i) {
        ko_graphics_PopMatrix();
        EXPECT_FLOAT_EQ(ctx->m_tx, (float)i);
    }
    EXPECT_EQ(ctx->m_tformed, 0);
    EXPECT_EQ(ctx->m_matrixSp, 0);
}

// The last call made applies to points first. Scale after Translate leaves tx at 10. After
// Rotate(90), (1, 0) becomes (0, -1), is scaled to (0, -3), then moved to (10, -3).
TEST_F(GraphicsModule, TransformAppliesTheLastGivenFirst) {
    ko_graphics_Translate(10, 0);
    ko_graphics_Scale(2, 3);  // points are scaled, then moved
    c_GraphicsContext* ctx = ko_graphics_context;
    EXPECT_FLOAT_EQ(ctx->m_ix, 2);
    EXPECT_FLOAT_EQ(ctx->m_jy, 3);
    EXPECT_FLOAT_EQ(ctx->m_tx, 10);
    ko_graphics_Rotate(90);  // (1, 0) turns to (0, -1): counter-clockwise on a y-down screen
    EXPECT_NEAR(ctx->m_ix * 1 + ctx->m_tx, 10, 1e-5);
    EXPECT_NEAR(ctx->m_iy * 1 + ctx->m_ty, -3, 1e-5);
    EXPECT_EQ(ctx->m_tformed, 1);
}

// Translate changes only the module's matrix. The renderer sees it when DrawRect runs: its first
// vertex lands at (5, 6) and the dirty mark is cleared.
TEST_F(GraphicsModule, TheRendererGetsTheMatrixOnlyWhenSomethingIsDrawn) {
    gfxtest::BeginFrame(dev);
    ko_graphics_Translate(5, 6);
    EXPECT_FALSE(dev->tformed);
    ko_graphics_DrawRect(0, 0, 1, 1);
    EXPECT_TRUE(dev->tformed);
    EXPECT_FLOAT_EQ(dev->vertices[0].x, 5);
    EXPECT_FLOAT_EQ(dev->vertices[0].y, 6);
    EXPECT_EQ(ko_graphics_context->m_matDirty, 0);
}

// A frame that leaves a pushed matrix, colour, alpha, blend and a scissor behind. The next
// BeginFrame must return all of them to defaults: the scissor width becomes the device width of
// 640, the colour opaque white, and a rectangle drawn afterwards is not transformed.
TEST_F(GraphicsModule, BeginRenderResetsTheFrameState) {
    gfxtest::BeginFrame(dev);
    ko_graphics_PushMatrix();
    ko_graphics_Translate(3, 3);
    ko_graphics_SetColor(1, 2, 3);
    ko_graphics_SetAlpha(0.25f);
    ko_graphics_SetBlend(1);
    ko_graphics_SetScissor(1.9f, 2, 3, 4);
    ko_graphics_DrawRect(0, 0, 1, 1);
    gfxtest::EndFrame(dev);

    gfxtest::BeginFrame(dev);
    c_GraphicsContext* ctx = ko_graphics_context;
    EXPECT_EQ(ctx->m_matrixSp, 0);
    EXPECT_EQ(ctx->m_tformed, 0);
    EXPECT_EQ(ctx->m_blend, 0);
    EXPECT_FLOAT_EQ(ctx->m_alpha, 1);
    EXPECT_FLOAT_EQ(ctx->m_colorR, 255);
    EXPECT_FLOAT_EQ(ctx->m_scissorWidth, 640);
    EXPECT_EQ(dev->color, 0xFFFFFFFFu);
    ko_graphics_DrawRect(0, 0, 1, 1);
    EXPECT_FALSE(dev->tformed);
}

// Frame 5 lies at (16, 16) and the handle is (8, 8), so the first vertex x is 100 - 8 + 3 = 95.
// Both calls must give the same four vertices, and DrawImage2 must leave the matrix depth at 0.
TEST_F(GraphicsModule, DrawImage2WithoutTurnOrScaleMatchesDrawImage) {
    String file = Sheet("pair.png", 64, 32);
    c_Image* img = ko_graphics_LoadImage2(file, 16, 16, 8, 1);  // handle (8, 8)
    gfxtest::BeginFrame(dev);
    ko_graphics_Translate(3, 4);
    ko_graphics_DrawImage(img, 100, 50, 5);
    ko_graphics_DrawImage2(img, 100, 50, 0, 1, 1, 5);
    ASSERT_EQ(dev->vertCount, 8);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const gxtkVertex &a = dev->vertices[i], &b = dev->vertices[4 + i];
        EXPECT_FLOAT_EQ(a.x, b.x);
        EXPECT_FLOAT_EQ(a.y, b.y);
        EXPECT_FLOAT_EQ(a.u, b.u);
        EXPECT_FLOAT_EQ(a.v, b.v);
    }
    EXPECT_FLOAT_EQ(dev->vertices[0].x, 100 - 8 + 3);
    EXPECT_FLOAT_EQ(dev->vertices[0].u, 16.0f / 64);  // frame 5 is at (16, 16)
    EXPECT_EQ(ko_graphics_context->m_matrixSp, 0);
}

// No BeginFrame has run, so none of the three draws may add a vertex.
TEST_F(GraphicsModule, DrawingOutsideAFrameDoesNothing) {
    c_Image* img = ko_graphics_LoadImage(Sheet("outside.png", 8, 8), 1, 0);
    ko_graphics_DrawImage(img, 0, 0, 0);
    ko_graphics_DrawImage2(img, 0, 0, 0, 1, 1, 0);
    ko_graphics_DrawRect(0, 0, 1, 1);
    EXPECT_EQ(dev->vertCount, 0);
}

// With no font file, a null SetFont leaves no font and a first character of 32. Once a 576 by 9
// sheet exists, it is cut into 96 cells of 6 pixels. One pixel of padding on each side gives a
// width of 4, and frame 1 starts at x 7. Later null calls keep the loaded font, and an explicit
// font sets its own first character.
TEST_F(GraphicsModule, DefaultFontIsLoadedOnFirstNeed) {
    unlink("data/zest_font.png");
    ko_graphics_SetFont(nullptr, 0);
    EXPECT_EQ(ko_graphics_context->m_font, nullptr);
    EXPECT_EQ(ko_graphics_context->m_firstChar, 32);

    Sheet("zest_font.png", 96 * 6, 9);
    ko_graphics_SetFont(nullptr, 0);
    c_Image* font = ko_graphics_context->m_font;
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->m_frames.Length(), 96);
    EXPECT_EQ(font->m_width, 4);  // 6-pixel cells less the padding
    EXPECT_EQ(Frames(font)[1], (FrameXY{7, 0}));
    EXPECT_EQ(ko_graphics_context->m_firstChar, 32);
    ko_graphics_SetFont(nullptr, 0);
    EXPECT_EQ(ko_graphics_context->m_font, font);  // loaded once

    c_Image* other = ko_graphics_LoadImage(Sheet("other_font.png", 10, 5), 2, 0);
    ko_graphics_SetFont(other, 48);
    EXPECT_EQ(ko_graphics_context->m_font, other);
    EXPECT_EQ(ko_graphics_context->m_firstChar, 48);
}

}  // namespace
