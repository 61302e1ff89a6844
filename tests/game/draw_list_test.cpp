// The draw-command list: record layout and drawing state, the 2,499-command limit, and the
// replay's scale, visible size and offsets for several windows (recorded at the renderer).
// Depends on: tests/common/game_fixture.h.
#include "tests/common/game_fixture.h"

namespace {

class DrawListTest : public GameTest {};

// Each command is 15 floats, so three commands give 45.
TEST_F(DrawListTest, RecordCarriesTheDrawingStateOfTheMoment) {
    Boot();
    app->p_CLS2D(10, 20, 30, 0.5f);
    app->p_SetSize(2, 3);
    app->p_SetRot(30);
    app->p_SetCol(200, 100, 50, 0.25f);
    app->p_DrawImg(7, 11, 12, 5);
    app->p_SetCol(1, 2, 3);  // alpha omitted: kept
    app->p_Rect(1, 2, 3, 4);
    app->p_SetSize(4);  // uniform
    app->p_Oval(5, 6, 7, 8);

    ASSERT_EQ(app->m_DrawCount, 45);
    const float* r = app->m_DrawList.Data();
    // In the image record, the rotation of 30 is stored negated as -30, the sizes are 2 and 3,
    // then come frame 5 and alpha 0.25.
    const float image[] = {7, 11, 12, -30, 2, 3, 5, 0.25f};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(r[i], image[i]) << "slot " << i;
    EXPECT_FLOAT_EQ(r[10], 200);
    EXPECT_FLOAT_EQ(r[11], 100);
    EXPECT_FLOAT_EQ(r[12], 50);
    EXPECT_FLOAT_EQ(r[13], 1);
    // The rect record starts with -3717. Its size slots hold the width and height 3 and 4, not the
    // current size, and its alpha stays 0.25 because p_SetCol was given none. Slots 8 and 9 are
    // not checked.
    const float rect[] = {-3717, 1, 2, -30, 3, 4, 0, 0.25f, 0, 0, 1, 2, 3, 1};
    for (int i = 0; i < 14; ++i) {
        if (i == 8 || i == 9) continue;
        EXPECT_FLOAT_EQ(r[15 + i], rect[i]) << "slot " << i;
    }
    // The oval record starts with -3716.
    EXPECT_FLOAT_EQ(r[30], -3716);
    EXPECT_FLOAT_EQ(r[34], 7);  // radii, not the size
    EXPECT_FLOAT_EQ(app->m_SizeY, 4);
    EXPECT_FLOAT_EQ(app->m_BackA, 0.5f);
}

// Passing -3717 as the red value keeps the background colour and alpha, but it still empties the
// list and resets size, colour, alpha and blend.
TEST_F(DrawListTest, OmittedClearColourKeepsItButStillStartsAPicture) {
    Boot();
    app->p_CLS2D(10, 20, 30, 0.5f);
    app->p_SetCol(1, 2, 3, 0.1f);
    app->p_SetSize(5);
    app->p_Rect(0, 0, 1, 1);
    app->p_CLS2D(-3717, 0, 0, 0);
    EXPECT_EQ(app->m_DrawCount, 0);
    EXPECT_FLOAT_EQ(app->m_BackR, 10);
    EXPECT_FLOAT_EQ(app->m_BackA, 0.5f);
    EXPECT_FLOAT_EQ(app->m_SizeX, 1);
    EXPECT_FLOAT_EQ(app->m_ColG, 255);
    EXPECT_FLOAT_EQ(app->m_Alpha, 1);
    EXPECT_EQ(app->m_Blend, 1);
}

// The list holds 2499 commands of 15 floats; the next p_Rect is ignored rather than overwriting
// anything.
TEST_F(DrawListTest, The2500thCommandIsDropped) {
    Boot();
    app->p_CLS2D(0, 0, 0, 1);
    for (int i = 0; i < 2499; ++i) app->p_Rect(static_cast<float>(i), 0, 1, 1);
    EXPECT_EQ(app->m_DrawCount, 2499 * 15);
    app->p_Rect(-5, -5, 1, 1);
    EXPECT_EQ(app->m_DrawCount, 2499 * 15);
    // Slot 1 of record 2498 is its x, so the last command kept is the loop's final one.
    EXPECT_FLOAT_EQ(app->m_DrawList[2498 * 15 + 1], 2498);
}

// The scale, virtual screen size, scale mode, orientation and offsets expected after one render in
// a w by h window with the given overscan.
struct WindowCase {
    int w, h;
    float overscan;
    float scale, jscrw, jscrh;
    int scaleMode, landscape;
    float offX, offY;
};

// At 1280 by 720 the 640 by 360 screen gets scale 2. With overscan 64 the scale becomes (1280 -
// 128) / 640 = 1.8, and the 648 scaled rows leave (720 - 648) / 2 = 36 at the top. A portrait 640
// by 960 window gives 320 by 480, scale mode 2 and landscape 0.
const WindowCase kWindows[] = {
    {640, 480, 0, 1, 640, 480, 1, 1, 0, 0},
    {1280, 720, 0, 2, 640, 360, 1, 1, 0, 0},
    {640, 960, 0, 2, 320, 480, 2, 0, 0, 0},
    {1280, 720, 64, 1.8f, 640, 360, 1, 1, 64, 36},
};

class ReplayTest : public GameTest, public ::testing::WithParamInterface<WindowCase> {};

// overscan is global, so it is set back to 0 at the end.
TEST_P(ReplayTest, ScalesTheVirtualScreenOntoTheWindow) {
    const WindowCase& c = GetParam();
    Boot(c.w, c.h);
    overscan = c.overscan;
    app->p_CLS2D(40, 40, 80, 1);
    app->p_Rect(0, 0, 10, 20);
    app->p_Oval(100, 50, 4, 2);
    RecordingRenderer* renderer = RecordRenderer();
    host->RunRenders(1);

    EXPECT_FLOAT_EQ(app->m_ScaleX, c.scale);
    EXPECT_FLOAT_EQ(app->m_ScaleY, c.scale);
    EXPECT_FLOAT_EQ(jscrw, c.jscrw);
    EXPECT_FLOAT_EQ(jscrh, c.jscrh);
    EXPECT_EQ(app->m_ScaleMode, c.scaleMode);
    EXPECT_EQ(app->m_Landscape, c.landscape);

    // The clear becomes a rect one pixel past each window edge. The rect lands at the offsets with
    // its size scaled. The oval's centre 100,50 and radii 4,2 become the box 96,48, 8 by 4 before
    // scaling.
    ASSERT_EQ(renderer->calls.size(), 3u);
    const DrawCall& clear = renderer->calls[0];
    EXPECT_EQ(clear.kind, "rect");
    EXPECT_FLOAT_EQ(clear.x, -1);
    EXPECT_FLOAT_EQ(clear.w, c.w + 2.0f);
    EXPECT_FLOAT_EQ(clear.h, c.h + 2.0f);
    const DrawCall& rect = renderer->calls[1];
    EXPECT_FLOAT_EQ(rect.x, c.offX);
    EXPECT_FLOAT_EQ(rect.y, c.offY);
    EXPECT_FLOAT_EQ(rect.w, 10 * c.scale);
    EXPECT_FLOAT_EQ(rect.h, 20 * c.scale);
    const DrawCall& oval = renderer->calls[2];  // bounding box of the mapped ellipse
    EXPECT_EQ(oval.kind, "oval");
    EXPECT_FLOAT_EQ(oval.x, 96 * c.scale + c.offX);
    EXPECT_FLOAT_EQ(oval.y, 48 * c.scale + c.offY);
    EXPECT_FLOAT_EQ(oval.w, 8 * c.scale);
    EXPECT_FLOAT_EQ(oval.h, 4 * c.scale);
    overscan = 0;
}

INSTANTIATE_TEST_SUITE_P(Windows, ReplayTest, ::testing::ValuesIn(kWindows));

// Replaying does not consume the list: after two renders the single rect is still there. A new
// device size raises m_Resized on the next render.
TEST_F(DrawListTest, ReplayLeavesTheListAndNoticesANewWindowSize) {
    Boot();
    app->p_CLS2D(0, 0, 0, 1);
    app->p_Rect(0, 0, 1, 1);
    host->RunRenders(2);
    EXPECT_EQ(app->m_DrawCount, 15);
    EXPECT_EQ(app->m_Resized, 0);
    host->SetDeviceSize(800, 600);
    host->RunRenders(1);
    EXPECT_EQ(app->m_Resized, 1);
    EXPECT_EQ(app->m_DevW, 800);
}

// Image numbers beyond the table, empty slots and frames the image does not have are skipped.
TEST_F(DrawListTest, ImagesOutsideTheTableOrTheirFramesDrawNothing) {
    // 64 by 32 pixels of file data loaded with 16 by 16 frames; the draws below show frame 1
    // exists and frame 2 does not.
    WriteDataPng("pic-hd.png", 64, 32);  // 640 x 480 is class 2
    Boot();
    app->p_LoadImg(3, "pic", 16, 16, 2, 1);
    ASSERT_NE(app->m_Images[3], nullptr);
    app->p_CLS2D(0, 0, 0, 1);
    app->p_DrawImg(3, 10, 10, 1);    // drawn
    app->p_DrawImg(3, 10, 10, 2);    // no frame 2
    app->p_DrawImg(3, 10, 10, -1);   // no frame -1
    app->p_DrawImg(100, 10, 10, 0);  // beyond the table
    app->p_DrawImg(4, 10, 10, 0);    // empty slot
    RecordingRenderer* renderer = RecordRenderer();
    host->RunRenders(1);
    int surfaces = 0;
    // Only the first draw reaches the renderer as a surface call; the others leave nothing behind.
    for (const DrawCall& call : renderer->calls) surfaces += call.kind == "surface";
    EXPECT_EQ(surfaces, 1);
}

}  // namespace
