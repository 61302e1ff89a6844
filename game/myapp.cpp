// The game object's life: construction of every table, collector marking, creation, suspend,
// resume and the per-update frame (input sampling, function keys, screen dispatch, loader,
// iCade, on-screen controls, debug line, badge pop-ups).
// Depends on: game/myapp.h, game/globals.h, game/ids.h (screen states, slots, actions),
// host/app.h (rate, clock, device size, end of program), input/input_device.h (keys, mouse,
// touch), audio/audio.h (music pause).
//
// Sections: construction and marking | create, suspend, resume | the frame | dispatch
#include "game/myapp.h"

#include <cmath>

#include "audio/audio.h"
#include "game/globals.h"
#include "game/ids.h"
#include "graphics/graphics.h"
#include "host/app.h"
#include "input/input_device.h"

using namespace ids;

namespace {

// Key codes as the host's input layer reports them; in p_OnUpdate F1 flips the debug line, F2 the
// score panel, F11 fullscreen, and F3 or the close key end the program.
const int kKeyF1 = 112, kKeyF2 = 113, kKeyF3 = 114, kKeyF11 = 122;
const int kKeyBack = 416, kKeyOuyaBack = 302, kKeyClose = 432;
// Number of finger slots sampled each update; the three touch arrays are created with this size.
const int kFingers = 10;

// Actions whose release lets the key delay run out, in the order they are asked.
const int kLatchActions[] = {kUp, kLeft, kRight, kDown, kA, kB, kX, kY, kLB, kRB, kICadeO, kICadeL, kBack};

// A virtual coordinate as a whole number; a coordinate that is not a number or far outside
// any screen is pinned rather than converted (the conversion would be undefined).
int TruncCoord(float v) {
    // A NaN is the only value unequal to itself, so this catches it before the cast, which would
    // be undefined for NaN.
    if (!(v == v)) return 0;
    // The bounds sit well inside int range, so the cast below is defined; for example 5e9 gives
    // 1000000000.
    if (v > 1e9f) return 1000000000;
    if (v < -1e9f) return -1000000000;
    return static_cast<int>(v);
}

}  // namespace

// ================================================================ construction and marking

c_MyApp::c_MyApp() {
    // Every array made here goes through gc_assign, and each must also be marked in mark(), or the
    // collector can free it while the object still uses it.
    gc_assign(m_Controls, Array<int>(kControlSlots));
    gc_assign(m_TouchDown, Array<int>(kFingers));
    gc_assign(m_TouchX, Array<int>(kFingers));
    gc_assign(m_TouchY, Array<int>(kFingers));
    // 2500 commands of 15 floats each.
    gc_assign(m_DrawList, Array<float>(37500));
    // 16 reels × 100 rows × 10 ints.
    gc_assign(m_Cells, Array<int>(16000));
    gc_assign(m_ReelPos, Array<int>(16));
    gc_assign(m_ReelFrac, Array<float>(16));
    gc_assign(m_ReelSpin, Array<float>(16));
    // 5 records × 100 reals.
    gc_assign(m_Players, Array<float>(500));
    gc_assign(m_BgTarget, Array<float>(3));
    gc_assign(m_BgColor, Array<float>(3));
    // 510 records × 10 reals; the particle array below has the same layout.
    gc_assign(m_Stars, Array<float>(5100));
    gc_assign(m_Particles, Array<float>(5100));
    gc_assign(m_Settings, Array<int>(kSettingsSlots));
    gc_assign(m_HighScores, Array<int>(150));
    gc_assign(m_Badges, Array<bool>(256));
    gc_assign(m_BadgeQueue, Array<int>(15));
    gc_assign(m_BadgeQueue2, Array<int>(15));
    gc_assign(m_Images, Array<c_Image*>(kImageSlots));
    // Three ints per image slot: frame width, height and frame count.
    gc_assign(m_ImgSize, Array<int>(3 * kImageSlots));
    gc_assign(m_Sounds, Array<c_Sound*>(kSoundSlots));
    gc_assign(m_SfxMap, Array<int>(33));
}

// Runs the base class setup and returns this, so creation and setup can be chained in one
// expression.
c_MyApp* c_MyApp::m_new() {
    c_App::m_new();
    return this;
}

// Marks the base object's roots first, then one entry for each array the constructor created; the
// two lists must stay in step.
void c_MyApp::mark() {
    c_App::mark();
    gc_mark_q(m_Controls);
    gc_mark_q(m_TouchDown);
    gc_mark_q(m_TouchX);
    gc_mark_q(m_TouchY);
    gc_mark_q(m_DrawList);
    gc_mark_q(m_Cells);
    gc_mark_q(m_ReelPos);
    gc_mark_q(m_ReelFrac);
    gc_mark_q(m_ReelSpin);
    gc_mark_q(m_Players);
    gc_mark_q(m_BgTarget);
    gc_mark_q(m_BgColor);
    gc_mark_q(m_Stars);
    gc_mark_q(m_Particles);
    gc_mark_q(m_Settings);
    gc_mark_q(m_HighScores);
    gc_mark_q(m_Badges);
    gc_mark_q(m_BadgeQueue);
    gc_mark_q(m_BadgeQueue2);
    gc_mark_q(m_Images);
    gc_mark_q(m_ImgSize);
    gc_mark_q(m_Sounds);
    gc_mark_q(m_SfxMap);
}

// ================================================================ create, suspend, resume

void c_MyApp::p_SetRate(int hertz) {
    // Stores the rate in the global updateRate before passing it to the host.
    updateRate = hertz;
    ko_app_SetUpdateRate(hertz);
}

// The later test overrides the earlier: 800×600 passes only the first and gives 2 and 0.5;
// 1280×720 passes both (1280 > 1230) and gives 4 and 0.25. The result is always 0; callers use
// m_ResMul and m_ResInv.
int c_MyApp::p_ResolutionClass() {
    int w = ko_app_DeviceWidth(), h = ko_app_DeviceHeight();
    m_ResMul = 1;
    m_ResInv = 1.0f;
    if (w > 630 || h > 630) {
        m_ResMul = 2;
        m_ResInv = 0.5f;
    }
    if (w > 1230 || h > 1230) {
        m_ResMul = 4;
        m_ResInv = 0.25f;
    }
    return 0;
}

void c_MyApp::p_OnCreate() {
    // With the Ouya flag, a 64-pixel border and joystick input are set before anything is loaded
    // or drawn.
    if (isOuya == 1) {
        overscan = 64.0f;
        m_Platform = kPlatformJoystick;
    }
    p_SetRate(60);
    m_Mode = kModeMenu;
    m_DevW = ko_app_DeviceWidth();
    m_DevH = ko_app_DeviceHeight();
    m_AccelCalX = m_AccelCalY = 0;
    m_BackR = m_BackG = m_BackB = 0;
    m_BackA = 1.0f;
    // Fixes m_ResMul and m_ResInv before the first image and font loads below.
    p_ResolutionClass();
    p_LoadImg(kImgStudioLogo, "common/StudioLogo", 256, 256);
    p_LoadFont(kImgFont, "fonts/glyphic", 7, 10);
    p_SetRate(30);
    // This overwrites the kModeMenu set above, so creation ends on the start screen at 30 updates
    // per second.
    m_Mode = kModeStart;
    m_Difficulty = 2;
    m_MenuY = -32;
    m_MenuY2 = 50;
    m_Paused = 0;
    m_PauseSel = -1;
    m_PauseY = -64;
    m_LogoSoundPlayed = 0;
    for (int i = 0; i < 15; ++i) m_BadgeQueue[i] = m_BadgeQueue2[i] = 0;
    // Clears flags 0..127; entries 128..255 keep the values they got at construction.
    for (int i = 0; i < 128; ++i) m_Badges[i] = false;
    p_ClearControlSlots();
    // Settings start at zero with the sound option at 1 (effects and music); these are the values
    // in place when p_Load runs.
    for (int i = 0; i < kSettingsSlots; ++i) m_Settings[i] = 0;
    m_Settings[kSetSound] = 1;
    // Clears entries 0 through 30 inclusive, 31 in all.
    for (int i = 0; i <= 30; ++i) m_HighScores[i] = 0;
    p_Load();
    // Identity map: channel slot i plays on audio channel i.
    for (int i = 0; i < 33; ++i) m_SfxMap[i] = i;
}

void c_MyApp::p_ClearControlSlots() {
    // Clears slots 0..18 only; slot 19 holds the back key's hit count and is rewritten at the
    // start of every update.
    for (int i = 0; i < kSlotBackKey; ++i) m_Controls[i] = 0;
}

// Leaving the window during play opens the pause menu for the player's return; on any other
// screen the pause panel is put away.
void c_MyApp::p_ApplySuspendPause() {
    // Relies on the order of the screen states: every state numbered kModePlay or higher counts as
    // play.
    if (m_Mode < kModePlay) {
        m_Paused = m_PauseSel = m_PauseY = 0;
    } else {
        m_Paused = 1;
        m_PauseSel = 1;
        // The panel's centre line starts at half the visible height, e.g. 240 for jscrh 480.
        m_PauseY = static_cast<int>(jscrh / 2);
    }
}

void c_MyApp::p_OnSuspend() {
    // Keyboard input is disabled, iCade turned off and the control slots emptied, so no press or
    // hold stored before suspension survives it.
    ko_input_DisableKeyboard();
    iCadeControls = 0;
    p_ClearControlSlots();
    p_ApplySuspendPause();
    // The update rate drops to 5 per second while suspended, and the settings are saved.
    p_SetRate(5);
    p_Save();
}

void c_MyApp::p_OnResume() {
    p_ApplySuspendPause();
    p_SetRate(60);
    ko_input_DisableKeyboard();
    iCadeControls = 0;
    p_ClearControlSlots();
}

// ================================================================ the frame

float c_MyApp::p_VirtualX(float deviceX) const {
    // The scale starts at 0; any value not above 0 is treated as 1, so the division never divides
    // by zero.
    float scale = m_ScaleX > 0 ? m_ScaleX : 1.0f;
    // E.g. deviceX 192, overscan 64, scale 2 gives virtual x 64.
    return (deviceX - overscan) / scale;
}

float c_MyApp::p_VirtualY(float deviceY) const {
    float scale = m_ScaleY > 0 ? m_ScaleY : 1.0f;
    int w = ko_app_DeviceWidth();
    // The vertical border is the overscan scaled by the device's height/width ratio, e.g. 64 × 720
    // / 1280 = 36; a zero width gives no border instead of a division by zero.
    float off = w != 0 ? overscan * ko_app_DeviceHeight() / w : 0.0f;
    return (deviceY - off) / scale;
}

void c_MyApp::p_SamplePointer() {
    int wasDown = m_MouseDown;
    m_MousePrevX = m_MouseX;
    m_MousePrevY = m_MouseY;
    m_MouseX = TruncCoord(p_VirtualX(ko_input_MouseX()));
    m_MouseY = TruncCoord(p_VirtualY(ko_input_MouseY()));
    bool downNow = ko_input_MouseDown(0);
    // On the update the button goes down, the previous position is set to the current one, so the
    // first drag delta is zero and not a jump from where the pointer hovered.
    if (!wasDown && downNow) {
        m_MousePrevX = m_MouseX;
        m_MousePrevY = m_MouseY;
    }
    m_MouseDown = downNow ? 1 : 0;
    m_MouseHit = ko_input_MouseHit(0);
}

void c_MyApp::p_SampleTouches() {
    for (int i = 0; i < kFingers; ++i) {
        // Every finger is reset each update; a finger that is up reports kOmitted coordinates.
        m_TouchDown[i] = 0;
        m_TouchX[i] = m_TouchY[i] = kOmitted;
        if (ko_input_TouchDown(i)) {
            m_TouchDown[i] = 1;
            m_TouchX[i] = TruncCoord(p_VirtualX(ko_input_TouchX(i)));
            m_TouchY[i] = TruncCoord(p_VirtualY(ko_input_TouchY(i)));
            // Any finger down also sets the pointer down, so touch drives the same press logic as
            // the mouse.
            m_MouseDown = 1;
        }
    }
    m_MouseWasDown = m_MouseDown;
    // The latch clears only when neither mouse nor finger is down, so a consumed press must be
    // released before another can act.
    if (m_MouseDown == 0) m_InputLatch = 0;
}

void c_MyApp::p_KeyLatch() {
    bool anyPressed = false;
    // Stops at the first pressed action; m_KeyDelay returns to 0 only when none of the thirteen is
    // pressed.
    for (int action : kLatchActions) {
        if (p_PlayKeyAll(action, 1) != 0) {
            anyPressed = true;
            break;
        }
    }
    if (!anyPressed) m_KeyDelay = 0;
    // Back closes the credits and badges only when no delay or latch is pending, then sets both so
    // the same press does nothing more; the options box is not closed here.
    if (m_KeyDelay == 0 && m_InputLatch == 0 && m_Mode == kModeMenu &&
        (m_CreditsOpen || m_OptionsOpen || m_BadgesOpen) && p_PlayKeyAll(kBack, 1) != 0) {
        m_CreditsOpen = 0;
        m_BadgesOpen = 0;
        m_KeyDelay = 1;
        m_InputLatch = 1;
    }
    // Both stay at 1 on every update while the options box is open.
    if (m_OptionsOpen) {
        m_KeyDelay = 1;
        m_InputLatch = 1;
    }
}

void c_MyApp::p_OnUpdate() {
    // 1. Back key into its control slot.
    if (isOuya == 1) {
        // On Ouya the hit count is reduced to 0 or 1; otherwise the host's raw count is stored.
        m_Controls[kSlotBackKey] = ko_input_KeyHit(kKeyOuyaBack) > 0 ? 1 : 0;
    } else {
        m_Controls[kSlotBackKey] = ko_input_KeyHit(kKeyBack);
    }
    // 2. Function keys; F3 and the window's close button leave at once, unsaved.
    if (ko_input_KeyHit(kKeyF1)) DebugMode = 1 - DebugMode;
    if (ko_input_KeyHit(kKeyF2)) m_HudHidden = 1 - m_HudHidden;
    if (ko_input_KeyHit(kKeyF11)) p_FullscreenFlip();
    if (ko_input_KeyHit(kKeyF3) || ko_input_KeyHit(kKeyClose)) ko_app_EndApp();
    // 3.
    ko_asyncevent_UpdateAsyncEvents();
    // 4. Music follows the pause menu.
    if (HasMusicStream == 1 && m_MusicOn == 1) {
        if (m_Paused) {
            ko_audio_PauseMusic();
        } else {
            ko_audio_ResumeMusic();
        }
    }
    // 5. Update rate estimate.
    int now = ko_app_Millisecs();
    // Skipped when no millisecond has passed, which would divide by zero; 33 ms gives 1000 / 33 =
    // 30.
    if (now > m_LastMs) m_FpsNow = 1000 / (now - m_LastMs);
    // Integer running average with the new reading weighted one tenth: average 60 and reading 30
    // give (540 + 30) / 10 = 57.
    m_FpsAvg = (m_FpsAvg * 9 + m_FpsNow) / 10;
    m_LastMs = ko_app_Millisecs();
    // 6.-8. Pointer, fingers, key latch.
    p_SamplePointer();
    p_SampleTouches();
    p_KeyLatch();
    // 9.-10. The screen, or the loader while it runs.
    if (m_LoadStep == 0) p_Dispatch();
    // m_LoadStep is read again after dispatch, so a loader started during dispatch runs a stage in
    // the same update.
    if (m_LoadStep > 0) p_Loader();
    // 11.-12. iCade, then one-frame presses end (iCade holds stay).
    if (iCadeControls == 1) p_ReadICade();
    // Slots at 1 are cleared once the screens have read them; slots at 2 stay set.
    for (int i = 0; i < kSlotBackKey; ++i) {
        if (m_Controls[i] == 1) m_Controls[i] = 0;
    }
    // 13. On-screen controls.
    if (OnScreenControls == 1 && m_Mode > kModeStart && iCadeControls == 0) p_OnScreenPad();
    if (iCadeControls == 1) {
        // With iCade on every tilt value is zeroed, so the accelerometer cannot move anything.
        m_TiltX = m_TiltY = m_TiltSmoothX = m_TiltSmoothY = 0;
    } else if (AccelerometerControls == 1) {
        p_TiltControls();
    }
    // 14. Debug line.
    if (DebugMode == 1 && m_Mode != kModeStart) {
        // The line moves to mid-screen when tilt controls are on; otherwise it sits 16 above the
        // bottom edge.
        float y = AccelerometerControls == 1 ? jscrh / 2 : jscrh - 16;
        p_Text(16, y, String(m_ScaleY) + "," + String(m_ScaleX) + ":" + String(m_RenderFpsAvg), 0, 0);
    }
    // 15.
    p_ShowBadges();
}

// ================================================================ dispatch

void c_MyApp::p_RunOverlays() {
    // Called on every menu frame; in play it is called only while m_GameOver is above 0.
    p_GameOver();
    // The credit box keeps drawing while its fade runs down after it closes.
    if (m_CreditsOpen || m_CreditsFade > 0) p_CreditBox();
    if (m_BadgesOpen) p_BadgesBox();
}

void c_MyApp::p_Dispatch() {
    switch (m_Mode) {
        case kModeMenu:
            p_Menu();
            p_RunOverlays();
            break;
        case kModeBackToMenu:
            p_LoadMenu();
            // This state lasts one update: the menu is loaded, the sting plays, the state becomes
            // kModeMenu and the overlays run at once.
            p_PlaySFX(kSfxSting, 1, 1, 0);
            m_Mode = kModeMenu;
            p_RunOverlays();
            break;
        case kModeQuitConfirm:
            p_OuyaQuit();
            break;
        case kModeStart:
            p_WaitStart(0);
            break;
        case kModePlay:
            p_Game();
            p_InGame();
            if (m_GameOver > 0) p_GameOver();
            break;
        case kModeNewGame:
            p_LoadGame();
            break;
        default:
            break;
    }
    // Each fade moves one step per update between 0 and 30, so a full fade takes 30 updates.
    if (m_CreditsOpen) {
        if (m_CreditsFade < 30) ++m_CreditsFade;
    } else if (m_CreditsFade > 0) {
        --m_CreditsFade;
    }
    // The options fade is stepped only inside this test, which covers every case where it is open
    // or above 0.
    if (m_OptionsOpen || m_OptionsFade > 0) {
        p_OptionBox();
        if (m_OptionsOpen) {
            if (m_OptionsFade < 30) ++m_OptionsFade;
        } else if (m_OptionsFade > 0) {
            --m_OptionsFade;
        }
    }
}
