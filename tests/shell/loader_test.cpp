// Asset loading: resolution variants of the picture files, font metrics, the 25 updates of the
// staged loader, the studio sting once per run, and the loading screen's picture.
// Depends on: tests/common/game_fixture.h.
#include "tests/common/game_fixture.h"

#include <cmath>

namespace {

class LoaderTest : public GameTest {};

struct VariantCase {
    int w, h;
    const char* file;  // the only hero sheet present
    int sheetSize;     // 16 x 16 frames of the class's size
    int frame;
};

// A window of 640 x 480 is already above 630 wide, so it reads the "-hd" files.
const VariantCase kVariants[] = {
    {630, 470, "hopkin.png", 256, 16},
    {640, 480, "hopkin-hd.png", 512, 32},
    {800, 600, "hopkin-hd.png", 512, 32},
    {1920, 1080, "hopkin-hd2.png", 1024, 64},
};

TEST_F(LoaderTest, EachWindowClassReadsItsOwnFiles) {
    for (const VariantCase& c : kVariants) {
        testfs::ScratchDir scratch;
        WriteDataPng(c.file, c.sheetSize, c.sheetSize);
        WriteDataPng(std::string("fonts/glyphic") +
                         (c.frame == 16   ? ""
                          : c.frame == 32 ? "-hd"
                                          : "-hd2") +
                         ".png",
                     c.frame * 16, c.frame * 8);
        Boot(c.w, c.h);
        Idle();
        app->p_Reload();
        host->RunUpdates(25);
        ASSERT_EQ(app->m_LoadStep, 0);
        c_Image* hero = app->m_Images[1];
        ASSERT_NE(hero, nullptr) << c.file;
        EXPECT_EQ(hero->m_width, c.frame);
        EXPECT_EQ(hero->m_frames.Length(), 256);
        EXPECT_EQ(app->m_ImgSize[3], c.frame);
        EXPECT_EQ(app->m_ImgSize[5], 256);
        c_Image* font = app->m_Images[90];
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->m_width, c.frame);  // 16 virtual pixels per cell
        EXPECT_EQ(app->m_ImgSize[270], 7);
        EXPECT_EQ(app->m_ImgSize[271], 10);
        EXPECT_EQ(app->m_ImgSize[272], 128);
        EXPECT_EQ(app->m_Images[2], nullptr);  // missing file: empty slot, metrics written all the same
        EXPECT_EQ(app->m_ImgSize[6], 20 * c.frame / 16);
    }
}

TEST_F(LoaderTest, LoadingEndsOnThe25thCallAndPlaysTheStingOncePerRun) {
    Boot();
    Idle();
    app->p_Reload();
    EXPECT_EQ(app->m_LoadStep, 1);
    for (int call = 1; call <= 24; ++call) {
        host->RunUpdates(1);
        EXPECT_EQ(app->m_LoadStep, call + 1);
        EXPECT_EQ(app->m_LogoSoundPlayed, call >= 4 ? 1 : 0) << "call " << call;
    }
    host->RunUpdates(1);
    EXPECT_EQ(app->m_LoadStep, 0);
    EXPECT_EQ(app->m_SfxChannel, 1);  // one effect played in the whole load
    EXPECT_GT(app->m_DrawCount, 0);   // the last call still drew the loading screen

    app->p_Reload();
    host->RunUpdates(25);
    EXPECT_EQ(app->m_LoadStep, 0);
    EXPECT_EQ(app->m_SfxChannel, 1);  // not again in the same run
}

TEST_F(LoaderTest, LoadingScreenDrawsRingsDiscBandAndLogo) {
    Boot();
    Idle();
    app->p_Reload();
    app->m_BackR = 1;
    host->RunUpdates(1);
    EXPECT_FLOAT_EQ(app->m_BackR, 40);
    EXPECT_FLOAT_EQ(app->m_BackG, 40);
    EXPECT_FLOAT_EQ(app->m_BackB, 80);
    ASSERT_EQ(app->m_DrawCount, 25 * 15);
    const float* r = app->m_DrawList.Data();
    auto rec = [&](int i) { return r + 15 * i; };
    for (int i = 0; i <= 10; ++i) {
        EXPECT_FLOAT_EQ(rec(i)[0], -3716);
        EXPECT_FLOAT_EQ(rec(i)[10], 250);
        EXPECT_NEAR(rec(i)[7], i / 10.0f, 1e-6);
        EXPECT_NEAR(rec(14 + i)[10], 50, 1e-6);
    }
    // Ring dot 0 of the light ring sits at 16 + 180 degrees on a circle of radius 120.
    EXPECT_NEAR(rec(0)[1], 320 + std::sin((16 + 180) * 0.0174532924) * 120, 1e-3);
    EXPECT_NEAR(rec(0)[2], 240 - std::cos((16 + 180) * 0.0174532924) * 120, 1e-3);
    const float disc[] = {-3716, 320, 240, 0, 144, 144, 0, 0.8f, 0, 0, 255, 255, 0};
    for (int k = 0; k < 13; ++k) {
        if (k == 8 || k == 9) continue;
        EXPECT_NEAR(rec(11)[k], disc[k], 1e-4) << "slot " << k;
    }
    EXPECT_FLOAT_EQ(rec(12)[0], -3717);
    EXPECT_FLOAT_EQ(rec(12)[2], 192);
    EXPECT_FLOAT_EQ(rec(12)[4], 640);
    EXPECT_FLOAT_EQ(rec(12)[5], 96);
    EXPECT_FLOAT_EQ(rec(13)[0], 93);
    EXPECT_FLOAT_EQ(rec(13)[1], 320);
    EXPECT_NEAR(rec(13)[2], 240 * 0.96f, 1e-4);
    EXPECT_FLOAT_EQ(rec(13)[7], 1);
    EXPECT_EQ(app->m_LoadSpin, 16);
}

// Every sheet the loader reads: slot, file stem, frame size in virtual pixels, frames.
struct Sheet {
    int slot;
    const char* stem;
    int w, h, frames;
};
const Sheet kSheets[] = {
    {97, "common/icons", 32, 32, 16},
    {95, "common/Buttons", 64, 64, 16},
    {94, "common/dpad", 32, 32, 16},
    {93, "common/StudioLogo", 256, 256, 1},
    {91, "common/Testcard_Circle", 256, 256, 1},
    {90, "fonts/glyphic", 16, 16, 128},
    {99, "menu", 256, 256, 4},
    {98, "logo", 256, 128, 1},
    {96, "parts", 8, 8, 256},
    {80, "BadgesA", 64, 64, 64},
    {1, "hopkin", 16, 16, 256},
    {2, "gfx", 20, 20, 9},
    {5, "heart", 32, 32, 1},
};
const int kFontSlot = 90;

// Sixteen frames a row: the file's width tells which class's file a slot was read from.
int SheetColumns(const Sheet& s) {
    return s.frames < 16 ? s.frames : 16;
}

TEST_F(LoaderTest, AWindowSwitchWhileLoadingLeavesEverySlotAtTheNewClass) {
    const char* suffix[] = {"", "", "-hd", "", "-hd2"};
    for (const Sheet& s : kSheets) {
        for (int k : {2, 4}) {
            int rows = (s.frames + SheetColumns(s) - 1) / SheetColumns(s);
            WriteDataPng(std::string(s.stem) + suffix[k] + ".png", SheetColumns(s) * s.w * k, rows * s.h * k);
        }
    }
    Boot(640, 480);  // class 2
    Idle();
    app->p_Reload();
    host->RunUpdates(8);  // the icons, buttons, pad, logo, test card and font are in
    ASSERT_EQ(app->m_ResMul, 2);
    host->SetDeviceWindow(1920, 1080, 1);  // fullscreen: class 4 from the next stage on
    host->RunUpdates(17);
    ASSERT_EQ(app->m_LoadStep, 0);
    ASSERT_EQ(app->m_ResMul, 4);

    for (const Sheet& s : kSheets) {
        c_Image* image = app->m_Images[s.slot];
        ASSERT_NE(image, nullptr) << s.stem;
        EXPECT_EQ(image->m_surface->Width(), SheetColumns(s) * s.w * 4) << s.stem << ": the -hd2 file";
        EXPECT_EQ(image->m_width, s.w * 4) << s.stem;
        if (s.slot == kFontSlot) continue;  // the font's metrics are virtual pixels in every class
        EXPECT_EQ(app->m_ImgSize[3 * s.slot], s.w * 4) << s.stem;
        EXPECT_EQ(app->m_ImgSize[3 * s.slot + 1], s.h * 4) << s.stem;
    }
}

}  // namespace
