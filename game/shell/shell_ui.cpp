// Small drawing and input helpers shared by the shell screens (see shell_ui.h).
// Depends on: game/shell/shell_ui.h, game/globals.h (overscan).
#include "game/shell/shell_ui.h"

#include "game/globals.h"

namespace shell {

bool AnyPad(c_MyApp* app, int action) {
    return app->p_PlayKeyAll(action, 1) != 0;
}

bool OverlayOpen(const c_MyApp* app) {
    return app->m_CreditsOpen != 0 || app->m_OptionsOpen != 0 || app->m_BadgesOpen != 0;
}

bool TouchedImage(c_MyApp* app, int image, float x, float y) {
    // Returns false while the pointer is up or for an image slot outside 0..kImageSlots-1, so
    // m_ImgSize, which holds three values per image, is never indexed out of range.
    if (app->m_MouseDown <= 0 || image < 0 || image >= kImageSlots) return false;
    // Half-extents as drawn: a 64-wide frame with m_ResInv 1 and m_SizeX 2 gives hw 64, so the
    // touch must lie strictly between x-64 and x+64.
    float hw = app->m_ImgSize[3 * image] * 0.5f * app->m_ResInv * app->m_SizeX;
    float hh = app->m_ImgSize[3 * image + 1] * 0.5f * app->m_ResInv * app->m_SizeY;
    // All ten touch slots are checked; any one inside is enough.
    for (int i = 0; i < 10; ++i) {
        float tx = static_cast<float>(app->m_TouchX[i]), ty = static_cast<float>(app->m_TouchY[i]);
        if (tx > x - hw && tx < x + hw && ty > y - hh && ty < y + hh) return true;
    }
    return false;
}

void DrawCog(c_MyApp* app, float x, float y) {
    struct Layer {
        int frame;
        float turn;  // times the cog's angle
    };
    // With m_CogSpin at 10 the three frames turn to 6.6, -3.3 and -10.
    static const Layer kLayers[] = {{8, 0.66f}, {9, -0.33f}, {10, -1.0f}};
    for (const Layer& layer : kLayers) {
        app->p_SetRot(layer.turn * app->m_CogSpin);
        app->p_DrawImg(kImgButtons, x, y, static_cast<float>(layer.frame));
    }
    app->p_SetRot(0);
}

void Click(c_MyApp* app) {
    app->p_PlaySFX(kSfxClick, 1.0f, 1.0f, 0.0f);
}

void LimitOverscan(c_MyApp* app) {
    int& slot = app->m_Settings[kSetOverscan];
    // The slot itself is written back clamped, so 0 is stored as 1 and 120 as 96.
    if (slot < 1) {
        slot = 1;
        overscan = 1.0f;
    } else if (slot > 96) {
        slot = 96;
        overscan = 96.0f;
    } else {
        overscan = static_cast<float>(slot);
    }
}

}  // namespace shell
