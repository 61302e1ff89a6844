// renderer_batch_test.cpp: the renderer's batch without a context (GL null mode): when it flushes
// and how many draw calls result, the 1024-vertex boundary, oval segment counts, polygons that are
// ignored, CPU transformation and the packed premultiplied colour.
// Depends on: graphics_test_env.h, graphics/, GoogleTest.
#include <cstring>

#include "tests/graphics/graphics_test_env.h"

namespace {

class RendererBatch : public ::testing::Test {
   protected:
    void SetUp() override {
        ko_gl_SetNullMode(true);
        gfxtest::SetDeviceSize(640, 480);
        dev = gfxtest::StartGraphics();
        std::vector<uint8_t> px(8 * 8 * 4, 255);
        a = gfxtest::LoadFixture(dev, "a.png", 8, 8, 4, px);
        b = gfxtest::LoadFixture(dev, "b.png", 8, 8, 4, px);
        ASSERT_TRUE(a && b);
        gfxtest::BeginFrame(dev);
        ko_gl_ResetDrawCalls();
    }
    long DrawsAtEnd() {
        dev->EndRender();
        return ko_gl_DrawCalls();
    }
    gxtkGraphics* dev = nullptr;
    gxtkSurface* a = nullptr;
    gxtkSurface* b = nullptr;
};

TEST_F(RendererBatch, SurfacesAndKindsSplitBatches) {
    struct Case {
        const char* name;
        void (*draw)(gxtkGraphics*, gxtkSurface*, gxtkSurface*);
        long draws;
    } cases[] = {
        {"one surface twice",
         [](gxtkGraphics* d, gxtkSurface* a, gxtkSurface*) {
             d->DrawSurface(a, 0, 0), d->DrawSurface(a, 9, 9);
         },
         1},
        {"two surfaces",
         [](gxtkGraphics* d, gxtkSurface* a, gxtkSurface* b) {
             d->DrawSurface(a, 0, 0), d->DrawSurface(b, 9, 9);
         },
         2},
        {"a b a",
         [](gxtkGraphics* d, gxtkSurface* a, gxtkSurface* b) {
             d->DrawSurface(a, 0, 0), d->DrawSurface(b, 0, 0), d->DrawSurface2(a, 0, 0, 1, 1, 2, 2);
         },
         3},
        {"rect after surface",
         [](gxtkGraphics* d, gxtkSurface* a, gxtkSurface*) {
             d->DrawSurface(a, 0, 0), d->DrawRect(0, 0, 5, 5);
         },
         2},
        {"rects, lines, points",
         [](gxtkGraphics* d, gxtkSurface*, gxtkSurface*) {
             d->DrawRect(0, 0, 1, 1), d->DrawRect(2, 2, 1, 1), d->DrawLine(0, 0, 1, 1), d->DrawPoint(3, 3),
                 d->DrawPoint(4, 4);
         },
         3},
        {"colour, alpha and matrix keep the batch",
         [](gxtkGraphics* d, gxtkSurface* a, gxtkSurface*) {
             d->DrawSurface(a, 0, 0), d->SetColor(1, 2, 3), d->SetAlpha(0.5f), d->SetMatrix(2, 0, 0, 2, 5, 5),
                 d->DrawSurface(a, 0, 0);
         },
         1},
        {"blend and scissor flush",
         [](gxtkGraphics* d, gxtkSurface* a, gxtkSurface*) {
             d->DrawSurface(a, 0, 0), d->SetBlend(1), d->DrawSurface(a, 0, 0), d->SetScissor(1, 1, 5, 5),
                 d->DrawSurface(a, 0, 0);
         },
         3},
        {"cls discards",
         [](gxtkGraphics* d, gxtkSurface* a, gxtkSurface*) { d->DrawSurface(a, 0, 0), d->Cls(0, 0, 0); }, 0},
        {"two pentagons: one batch, two fans",
         [](gxtkGraphics* d, gxtkSurface*, gxtkSurface*) {
             Array<float> p(10);
             d->DrawPoly(p), d->DrawPoly(p);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfxtest::BeginFrame(dev);
        ko_gl_ResetDrawCalls();
        c.draw(dev, a, b);
        EXPECT_EQ(DrawsAtEnd(), c.draws);
    }
}

TEST_F(RendererBatch, DrawRectAfterDrawSurfaceFlushesTheTexturedBatchFirst) {
    dev->DrawSurface(a, 0, 0);
    EXPECT_EQ(ko_gl_DrawCalls(), 0);
    dev->DrawRect(0, 0, 5, 5);
    EXPECT_EQ(ko_gl_DrawCalls(), 1);
    EXPECT_EQ(dev->primSurf, nullptr);
    EXPECT_EQ(dev->vertCount, 4);
}

bool IsDead(gc_object* obj) {
    for (gc_object* p = gc_free_objs->next; p != gc_free_objs; p = p->next)
        if (p == obj) return true;
    return false;
}

// The renderer keeps the surface it drew last and marks it. A surface first stored there after
// the renderer was scanned in the current cycle must still be found by that cycle; otherwise it
// is freed while the renderer points at it, and the renderer's next scan reads freed memory.
TEST_F(RendererBatch, LastSurfaceStoredAfterTheRendererWasScannedSurvives) {
    gc_collect_full();     // a new cycle: the renderer, a root, waits to be scanned...
    gc_mark_all_queued();  // ...and is scanned now, before the frame
    std::vector<uint8_t> px(4 * 4 * 4, 255);
    gxtkSurface* late = gfxtest::LoadFixture(dev, "late.png", 4, 4, 4, px);
    ASSERT_NE(late, nullptr);
    gfxtest::BeginFrame(dev);
    dev->DrawSurface(late, 0, 0);
    gfxtest::EndFrame(dev);
    // Only the renderer holds the surface now (as when its image was dropped after the frame).
    gc_collect_full();
    EXPECT_FALSE(IsDead(late)) << "the surface drawn last was freed under the renderer";
    gc_collect_full();
    EXPECT_EQ(dev->primSurf, late);
    EXPECT_FALSE(IsDead(late));
}

TEST_F(RendererBatch, FlushesOnlyWhenTheNextPrimitiveWouldOverflow) {
    // Fill with points to a given count, then add one primitive of the given size.
    struct Case {
        int points;  // 1-vertex primitives already in the batch
        bool quad;   // next: a quad (else one more point)
        long drawsBefore, drawsAfter;
    } cases[] = {
        {1020, true, 0, 1},   // different kind: flush anyway
        {1024, false, 0, 1},  // the 1025th point
        {1023, false, 0, 0},  // the 1024th point still fits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << (c.quad ? " + quad" : " + point"));
        gfxtest::BeginFrame(dev);
        ko_gl_ResetDrawCalls();
        for (int i = 0; i < c.points; ++i) dev->DrawPoint((float)i, 0);
        EXPECT_EQ(ko_gl_DrawCalls(), c.drawsBefore);
        if (c.quad)
            dev->DrawRect(0, 0, 1, 1);
        else
            dev->DrawPoint(0, 1);
        EXPECT_EQ(ko_gl_DrawCalls(), c.drawsAfter);
    }
    for (int quadsBefore : {255, 256}) {  // 1020 or 1024 vertices of quads, then one more quad
        SCOPED_TRACE(quadsBefore);
        gfxtest::BeginFrame(dev);
        ko_gl_ResetDrawCalls();
        for (int i = 0; i < quadsBefore; ++i) dev->DrawSurface(a, 0, 0);
        dev->DrawSurface(a, 0, 0);
        EXPECT_EQ(ko_gl_DrawCalls(), quadsBefore == 256 ? 1 : 0);
        EXPECT_EQ(dev->vertCount, quadsBefore == 256 ? 4 : 1024);
    }
}

TEST_F(RendererBatch, OvalSegmentCounts) {
    struct Case {
        float w, h;
        float scale;  // 1: no matrix
        int segments;
    } cases[] = {
        {10, 10, 1, 12},   {100, 100, 1, 100}, {3000, 3000, 1, 1024}, {30, 20, 1, 24},
        {-30, -20, 1, 24}, {0, 0, 1, 12},      {10, 10, 3, 28},       {26, 26, 1, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " scale " << c.scale);
        gfxtest::BeginFrame(dev);
        dev->SetMatrix(c.scale, 0, 0, c.scale, 0, 0);
        dev->DrawOval(0, 0, c.w, c.h);
        EXPECT_EQ(dev->primType, c.segments);
        EXPECT_EQ(dev->vertCount, c.segments);
    }
}

TEST_F(RendererBatch, OvalStartsAtTheRightAndRunsCounterClockwise) {
    dev->DrawOval(10, 20, 40, 20);  // centre (30, 30), radii 20 and 10
    const gxtkVertex* v = dev->vertices;
    EXPECT_FLOAT_EQ(v[0].x, 50);
    EXPECT_FLOAT_EQ(v[0].y, 30);
    int quarter = dev->vertCount / 4;
    EXPECT_NEAR(v[quarter].x, 30, 1e-4);
    EXPECT_NEAR(v[quarter].y, 20, 1e-4);  // a quarter turn later: the top (y down on screen)
}

TEST_F(RendererBatch, PolygonsOutsideOneToTheBatchSizeAreIgnored) {
    dev->DrawRect(0, 0, 1, 1);
    for (int floats : {0, 1, 2050, 4000}) {
        SCOPED_TRACE(floats);
        dev->DrawPoly(Array<float>(floats));
        dev->DrawPoly2(Array<float>(floats * 2), a, 0, 0);
        EXPECT_EQ(dev->primType, 4);
        EXPECT_EQ(dev->vertCount, 4);
        EXPECT_EQ(ko_gl_DrawCalls(), 0);
    }
    dev->DrawPoly(Array<float>(2048));  // exactly 1024 corners: drawn
    EXPECT_EQ(dev->vertCount, 1024);
}

TEST_F(RendererBatch, VerticesAreTransformedAndTextured) {
    dev->SetMatrix(0, 1, -1, 0, 100, 50);  // quarter turn, then move
    dev->DrawSurface2(a, 10, 20, 2, 4, 3, 2);
    const gxtkVertex* v = dev->vertices;
    const float want[4][4] = {
        // x' = -y + 100, y' = x + 50; u, v in eighths of the 8 x 8 texture
        {80, 60, 2 / 8.f, 4 / 8.f},
        {80, 63, 5 / 8.f, 4 / 8.f},
        {78, 63, 5 / 8.f, 6 / 8.f},
        {78, 60, 2 / 8.f, 6 / 8.f},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(v[i].x, want[i][0]);
        EXPECT_FLOAT_EQ(v[i].y, want[i][1]);
        EXPECT_FLOAT_EQ(v[i].u, want[i][2]);
        EXPECT_FLOAT_EQ(v[i].v, want[i][3]);
    }
}

TEST_F(RendererBatch, ColourIsPackedPremultipliedRGBA) {
    struct Case {
        float r, g, b, alpha;
        uint8_t bytes[4];
    } cases[] = {
        {255, 255, 255, 1, {255, 255, 255, 255}},
        {255, 128, 10, 0.5f, {127, 64, 5, 127}},
        {200, 100, 50, 0, {0, 0, 0, 0}},
        {12.9f, 0, 0, 1, {12, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        dev->SetAlpha(1);
        dev->SetColor(c.r, c.g, c.b);  // colour then alpha, both recompute
        dev->SetAlpha(c.alpha);
        dev->DrawPoint(0, 0);
        uint8_t got[4];
        memcpy(got, &dev->vertices[dev->vertCount - 1].color, 4);
        EXPECT_EQ(std::vector<uint8_t>(got, got + 4), std::vector<uint8_t>(c.bytes, c.bytes + 4))
            << c.r << " " << c.g << " " << c.b << " " << c.alpha;
    }
}

TEST_F(RendererBatch, NullModeKeepsSurfacesWorking) {
    EXPECT_EQ(a->Width(), 8);
    EXPECT_EQ(a->Height(), 8);
    EXPECT_NE(a->data, nullptr);
    EXPECT_EQ(a->seq, -1);  // no texture made
    gxtkSurface* c = dev->CreateSurface(16, 4);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Width(), 16);
    EXPECT_FLOAT_EQ(c->uscale, 1.0f / 16);
    EXPECT_EQ(dev->LoadSurface("missing.png"), nullptr);
    EXPECT_EQ(dev->CreateSurface(-1, 4), nullptr);
}

}  // namespace
