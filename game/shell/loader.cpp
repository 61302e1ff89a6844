// Asset loading: sprite sheets and the font into the image table (with "-hd"/"-hd2" files for
// larger windows), re-arming by p_Reload, the staged loader that loads one asset per update
// behind the animated loading screen, and the list of its picture files that start-up looks for.
// Depends on: game/myapp.h, game/globals.h, game/ids.h (image slots, sound numbers),
// graphics/graphics.h (ko_graphics_LoadImage2), host/app.h (device size),
// game/shell/sound.cpp (p_LoadSFX, p_PlaySFX).
//
// Sections: loading one asset | the stage table | the loader | the loading screen
#include "game/myapp.h"

#include <cmath>

#include "game/globals.h"
#include "game/ids.h"
#include "graphics/graphics.h"
#include "host/app.h"

using namespace ids;

// ================================================================ loading one asset

namespace {

String ResolutionFileName(const String& name, int resMul) {
    if (resMul == 2) return name + "-hd.png";
    if (resMul == 4) return name + "-hd2.png";
    return name + ".png";
}

}  // namespace

int c_MyApp::p_LoadImg(int n, String name, int w, int h, int frames, int flags) {
    if (n < 0 || n >= kImageSlots) return 0;
    String file = ResolutionFileName(name, m_ResMul);
    gc_assign(m_Images[n], static_cast<c_Image*>(nullptr));
    gc_assign(m_Images[n], ko_graphics_LoadImage2(file, w * m_ResMul, h * m_ResMul, frames, flags));
    m_ImgSize[3 * n] = w * m_ResMul;
    m_ImgSize[3 * n + 1] = h * m_ResMul;
    m_ImgSize[3 * n + 2] = frames;
    m_ImgClass[n] = m_ResMul;
    return 0;
}

int c_MyApp::p_LoadImg(int n, String name, int w, int h) {
    return p_LoadImg(n, name, w, h, 1, 1);
}

// A font sheet is 128 square cells of 16 virtual pixels; its metrics stay in virtual pixels.
int c_MyApp::p_LoadFont(int n, String name, int advance, int lineHeight) {
    if (n < 0 || n >= kImageSlots) return 0;
    String file = ResolutionFileName(name, m_ResMul);
    gc_assign(m_Images[n], ko_graphics_LoadImage2(file, 16 * m_ResMul, 16 * m_ResMul, 128, 1));
    m_ImgSize[3 * n] = advance;
    m_ImgSize[3 * n + 1] = lineHeight;
    m_ImgSize[3 * n + 2] = 128;
    m_ImgClass[n] = m_ResMul;
    m_FontImg = n;
    return 0;
}

int c_MyApp::p_Reload() {
    m_BackR = m_BackG = m_BackB = 0;
    m_BackA = 1.0f;
    p_ResolutionClass();
    p_LoadImg(kImgStudioLogo, "common/StudioLogo", 256, 256);
    p_LoadFont(kImgFont, "fonts/glyphic", 7, 10);
    m_LoadStep = 1;
    return 0;
}

// ================================================================ the stage table

namespace {

enum StageKind { kImage, kFont, kSound };

struct Stage {
    StageKind kind;
    int slot;          // image slot or sound number
    const char* name;  // image file stem
    int w, h, frames;  // frame size in virtual pixels (font: advance, line height)
    int soundAfter;    // a sound to load after the image, or kNoSound
};

const int kNoSound = -1;

// Stage k of the loader is entry k - 1.
const Stage kStages[] = {
    {kImage, kImgIcons, "common/icons", 32, 32, 16, kSfxSting},
    {kImage, kImgButtons, "common/Buttons", 64, 64, 16, kNoSound},
    {kImage, kImgPad, "common/dpad", 32, 32, 16, kNoSound},
    {kImage, kImgStudioLogo, "common/StudioLogo", 256, 256, 1, kNoSound},
    {kImage, kImgTestcard, "common/Testcard_Circle", 256, 256, 1, kNoSound},
    {kFont, kImgFont, "fonts/glyphic", 7, 10, 128, kNoSound},
    {kSound, kSfxBlip, nullptr, 0, 0, 0, kNoSound},
    {kSound, kSfxBlip2, nullptr, 0, 0, 0, kNoSound},
    {kSound, kSfxConfirm, nullptr, 0, 0, 0, kNoSound},
    {kSound, kSfxClick, nullptr, 0, 0, 0, kNoSound},
    {kImage, kImgMenuArt, "menu", 256, 256, 4, kNoSound},
    {kImage, kImgLogo, "logo", 256, 128, 1, kNoSound},
    {kImage, kImgParts, "parts", 8, 8, 256, kNoSound},
    {kImage, kImgBadges, "BadgesA", 64, 64, 64, kNoSound},
    {kImage, kImgHero, "hopkin", 16, 16, 256, kNoSound},
    {kImage, kImgTiles, "gfx", 20, 20, 9, kNoSound},
    {kImage, kImgHeart, "heart", 32, 32, 1, kNoSound},
    {kSound, kSfxStep, nullptr, 0, 0, 0, kNoSound},
    {kSound, kSfxCoin, nullptr, 0, 0, 0, kNoSound},
    {kSound, kSfxDeath, nullptr, 0, 0, 0, kNoSound},
    {kSound, kSfxExit, nullptr, 0, 0, 0, kNoSound},
    {kSound, kSfxSpin, nullptr, 0, 0, 0, kNoSound},
    {kSound, kSfxReelStop, nullptr, 0, 0, 0, kNoSound},
    {kSound, kSfxExtraLife, nullptr, 0, 0, 0, kNoSound},
};
const int kStageCount = sizeof(kStages) / sizeof(kStages[0]);

}  // namespace

std::vector<std::string> ko_game_PictureFiles() {
    std::vector<std::string> files;
    for (const Stage& stage : kStages) {
        if (stage.kind != kSound) files.push_back(std::string(stage.name) + ".png");
    }
    return files;
}

namespace {

// Loads the picture of an image or font stage.
void LoadStagePicture(c_MyApp* app, const Stage& stage) {
    if (stage.kind == kImage) app->p_LoadImg(stage.slot, stage.name, stage.w, stage.h, stage.frames, 1);
    if (stage.kind == kFont) app->p_LoadFont(stage.slot, stage.name, stage.w, stage.h);
}

// A window switch while loading changes the class for the stages still to come; the pictures
// loaded before it are loaded again at the window's class, or the menu would draw them (and
// measure their tap areas) at the other class's size until the next start.
void ReloadOtherClassPictures(c_MyApp* app) {
    for (const Stage& stage : kStages) {
        if (stage.kind != kSound && app->m_ImgClass[stage.slot] != app->m_ResMul)
            LoadStagePicture(app, stage);
    }
}

}  // namespace

// ================================================================ the loader

int c_MyApp::p_Loader() {
    p_ResolutionClass();
    if (m_LoadStep >= 1 && m_LoadStep <= kStageCount) {
        const Stage& stage = kStages[m_LoadStep - 1];
        if (stage.kind == kSound) {
            p_LoadSFX(stage.slot);
        } else {
            LoadStagePicture(this, stage);
        }
        if (stage.soundAfter >= 0) p_LoadSFX(stage.soundAfter);
        // The studio sting plays the first time the logo is loaded in a run, never again.
        if (stage.slot == kImgStudioLogo && stage.kind == kImage && m_LogoSoundPlayed == 0) {
            p_PlaySFX(kSfxSting, 1.0f, 1.0f, 0);
            m_LogoSoundPlayed = 1;
        }
        if (m_LoadStep > 0) ++m_LoadStep;
    } else {
        ReloadOtherClassPictures(this);
        m_LoadStep = 0;
    }
    p_LoadingScreen();
    return 0;
}

// ================================================================ the loading screen

namespace {

const float kDegToRad = 0.0174532924f;

}  // namespace

int c_MyApp::p_LoadingScreen() {
    float w = jscrw, h = jscrh;
    p_CLS2D(40, 40, 80, 1.0f);
    int d = static_cast<int>(w < h ? w : h);
    m_LoadSpin += 16;

    // Two rings of eleven dots fading in, half a turn apart, around the disc and the logo.
    auto ring = [&](float shade, float start) {
        for (int i = 0; i <= 10; ++i) {
            p_SetCol(shade, shade, shade, i / 10.0f);
            double a = (start + 16 * i) * kDegToRad;
            p_Oval(w / 2 + static_cast<float>(std::sin(a)) * d * 0.25f,
                   h / 2 - static_cast<float>(std::cos(a)) * d * 0.25f, 8, 8);
        }
    };
    ring(250, static_cast<float>(m_LoadSpin + 180));
    p_SetCol(255, 255, 0, 0.8f);
    p_Oval(w / 2, h / 2, d * 0.3f, d * 0.3f);
    p_SetCol(250, 160, 60, 0.7f);
    p_Rect(0, h * 0.4f, w, h * 0.2f);
    p_ResetDraw();
    p_DrawImg(kImgStudioLogo, w * 0.5f, h * 0.48f, 0);
    ring(50, static_cast<float>(m_LoadSpin));
    return 0;
}
