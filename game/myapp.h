// c_MyApp: the one game object of Tumbletop. Every piece of game state lives in its fields;
// its methods are the screens, the drawing primitives, the text, the controls, the loader and
// the sound calls, spread over several game/*.cpp and game/shell/*.cpp files (one per area).
// Depends on: runtime (String, Array, collector), host/app.h (c_App), game/ids.h (screen
// states, image and sound slots, control slots), graphics (c_Image), audio (c_Sound).
//
// Sections of the class (same order below):
//   1. framework hooks          5. player controls          9. particles and stars
//   2. screen and platform      6. draw list and primitives 10. game over and scoring
//   3. menus and overlays       7. bitmap text              11. record, menus, options, pause,
//   4. input state              8. room, reels, hero            badges, start, credits
//                                                           12. assets and sound
#pragma once

#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "game/ids.h"
#include "host/app.h"

class c_Image;
class c_Sound;

// The value the drawing primitives take for an omitted optional argument; also the rectangle
// code of the draw list and the coordinate of a finger that is up.
const int kOmitted = -3717;

class c_MyApp : public c_App {
   public:
    // ---------------------------------------------------------------- 1. framework hooks
    c_MyApp();
    c_MyApp* m_new();
    void mark() override;

    void p_OnCreate() override;
    void p_OnSuspend() override;
    void p_OnResume() override;
    void p_OnUpdate() override;
    void p_OnRender() override;

    // ---------------------------------------------------------------- 2. screen and platform
    int m_Platform = ids::kPlatformKeyboard;  // the kind of input that started the game
    int m_Mode = ids::kModeMenu;              // the screen state
    int m_DevW = 0, m_DevH = 0;
    float m_AccelCalX = 0, m_AccelCalY = 0;
    float m_BackR = 0, m_BackG = 0, m_BackB = 0, m_BackA = 1.0f;  // clear colour
    int m_ResMul = 0;                                             // resolution class 1, 2 or 4
    float m_ResInv = 0;                                           // 1.0, 0.5 or 0.25
    float m_ScaleX = 0, m_ScaleY = 0;                             // device pixels per virtual pixel
    int m_LoadStep = 0;  // > 0 while the staged loader runs: the next stage
    int m_LoadSpin = 0;  // loading spinner angle, degrees, never wrapped
    int m_LogoSoundPlayed = 0;
    int m_FontImg = 0;  // image slot of the current font

    // ---------------------------------------------------------------- 3. menus and overlays
    int m_Difficulty = 0;
    int m_MenuY = 0;    // menu slide-in offset, -32 .. 0
    int m_MenuY2 = 0;   // second menu field, 50 after creation (kept for the record of state)
    int m_MenuSel = 0;  // highlighted menu item 1..4
    float m_MenuScroll = 0, m_MenuTarget = 0, m_MenuVel = 0, m_MenuDrag = 0;
    int m_MenuPending = 0;
    float m_CogSpin = 0;
    int m_ListRows = 0;
    float m_PanelW = 140;
    int m_PlayJoy = 0;
    int m_Paused = 0;
    int m_PauseSel = 0;    // pause panel motion: 1 in, -1 out
    int m_PauseY = 0;      // pause panel centre line
    int m_PauseFocus = 0;  // -1 quit, 0 resume, 1 options
    int m_CreditsOpen = 0, m_OptionsOpen = 0, m_BadgesOpen = 0;
    int m_CreditsFade = 0, m_OptionsFade = 0;  // 0..30
    float m_CreditScroll = 0;
    int m_CreditLine = 0;
    int m_OptSel = 0, m_OptKeyLatch = 0, m_OptTouchLatch = 0;
    int m_Fullscreen = 0;
    float m_BadgeScroll = 0, m_BadgeTarget = 0;
    int m_HudHidden = 0;  // F2: hides the play screen's score panel
    int m_MusicOn = 0;
    int m_SfxChannel = 0;  // last of the 24 effect channel slots used

    // ---------------------------------------------------------------- 4. input state
    Array<int> m_Controls;   // control slots: 0 up, 1 pressed this frame, 2 held by iCade
    Array<int> m_TouchDown;  // 10 fingers
    Array<int> m_TouchX;     // virtual coordinates, kOmitted when the finger is up
    Array<int> m_TouchY;
    int m_MouseX = 0, m_MouseY = 0, m_MousePrevX = 0, m_MousePrevY = 0;
    int m_MouseDown = 0, m_MouseHit = 0, m_MouseWasDown = 0;
    int m_KeyDelay = 0;    // frames until the next control may act
    int m_InputLatch = 0;  // a press was consumed; cleared when the pointer is up
    int m_LastMs = 0, m_FpsNow = 0, m_FpsAvg = 0;
    int m_PadX = 0, m_PadY = 0;
    float m_PadScale = 0;
    int m_Pinch = 0, m_PinchLast = 0, m_PinchOn = 0;
    float m_TiltX = 0, m_TiltY = 0, m_TiltSmoothX = 0, m_TiltSmoothY = 0;
    float m_AnalogX = 0, m_AnalogY = 0;
    int m_StickAnchorX = -1, m_StickAnchorY = -1;  // x below 0: no anchor
    float m_DigX = 0, m_DigY = 0;

    // ---------------------------------------------------------------- 5. player controls
    int p_PlayKey(int action, int analog, int joy);
    int p_PlayKeyAll(int action, int analog);
    int p_iCade(int on);
    int p_Button(int image, float x, float y, int frame);
    int p_Button(float x, float y, int frame);  // always the icons sheet
    int p_Button0(int image, float x, float y, int frame);
    int p_Touch(float x, float y, float w, float h);
    int p_MouseIn_Centered(float cx, float cy, float w, float h);
    int p_AnalogueControl();
    int p_ReadICade();     // drains the character queue into the control slots
    int p_OnScreenPad();   // draws the touch pad and feeds its slots
    int p_TiltControls();  // accelerometer reading, recalibration button and dot

    // ---------------------------------------------------------------- 6. draw list
    Array<float> m_DrawList;  // 37500 floats: 15 per command
    int m_DrawCount = 0;      // floats in use
    float m_SizeX = 0, m_SizeY = 0, m_Rot = 0;
    float m_ColR = 0, m_ColG = 0, m_ColB = 0, m_Alpha = 0;
    int m_Blend = 0;
    int m_ScaleMode = 0;  // 1 horizontal scale chosen, 2 vertical
    int m_Landscape = 0;
    int m_Resized = 0;
    int m_RenderLastMs = 0, m_RenderFps = 0, m_RenderFpsAvg = 0;

    int p_DrawImg(int image, float x, float y, float frame);
    int p_Rect(float x, float y, float w, float h);
    int p_Oval(float x, float y, float xr, float yr);
    int p_SetSize(float sx, float sy = kOmitted);
    int p_SetRot(float angle);
    int p_SetCol(float r, float g, float b, float a = kOmitted);
    int p_Alpha(float a);
    int p_ResetDraw();
    int p_CLS2D(float r = kOmitted, float g = 0, float b = 0, float a = 0);
    int p_AddCommand(float code, float x, float y, float w, float h, float frame);

    // ---------------------------------------------------------------- 7. bitmap text
    int p_Text(float x, float y, String text, float alignX, float alignY);
    String p_rstr(int value, int width, String pad);

    // ---------------------------------------------------------------- 8. room, reels, hero
    Array<int> m_Cells;       // 16 reels x 100 rows x 10 ints
    Array<int> m_ReelPos;     // 16
    Array<float> m_ReelFrac;  // 16
    Array<float> m_ReelSpin;  // 16
    int m_GenRange = 0;
    Array<float> m_Players;  // 5 records of 100 reals; record 0 is the hero
    int m_ReelsMoving = 0;
    Array<float> m_BgTarget;  // 3: red, green, blue the background drifts to
    Array<float> m_BgColor;   // 3: current background colour
    int m_Score = 0, m_ScoreShown = 0;

    int p_LoadGame();
    int p_isAt(int c, int r);
    int p_isAtB(int c, int r);
    int p_isAtC(int c, int r);
    int p_isSolid(int c, int r);
    int p_isFloor(int c, int r);
    int p_isSet(int c, int r, int value, int e);
    int p_Rand(int lo, int hi);
    int p_Game();
    int p_InGame();
    int p_Spin();
    int p_Start();
    int p_Plant();
    int p_Gimme(int points, float x, float y);

    // ---------------------------------------------------------------- 9. particles and stars
    Array<float> m_Stars;      // 510 records of 10 reals
    int m_StarCount = 100;     // highest live star record
    Array<float> m_Particles;  // 510 records of 10 reals
    int m_ParticleMax = 0;     // highest live particle record; below 0 disables them

    int p_ResetStars(int n);
    int p_DoStars(float dx, float dy);
    int p_DoParticles();

    // ---------------------------------------------------------------- 10. game over and scoring
    int m_GameOver = 0;
    int m_GameOverTimer = 0;
    int m_Place = 0;

    String p_Nth(int n);
    String p_MyNth();
    int p_GameOver();

    // ---------------------------------------------------------------- 11. shell screens
    Array<int> m_Settings;     // saved settings, slots ids::kSet*
    Array<int> m_HighScores;   // 150: best ten and last ten per difficulty
    Array<bool> m_Badges;      // 256 earned flags
    Array<int> m_BadgeQueue;   // 15 pop-up slots: badge number
    Array<int> m_BadgeQueue2;  // 15 pop-up slots: timer

    int p_Save();
    int p_Load();
    int p_LoadMenu();
    int p_Menu();
    int p_OptionBox();
    int p_FullscreenFlip();
    int p_PauseMenu();
    int p_OuyaQuit();
    String p_BadgeID(int n);
    String p_BadgeName(int n);
    String p_BadgeDetail(int n);
    int p_ShowBadges();
    int p_BadgesBox();
    int p_GC_Badges();
    int p_WaitStart(int mode);
    int p_CreditBox();

    // ---------------------------------------------------------------- 12. assets and sound
    Array<c_Image*> m_Images;               // image slots
    Array<int> m_ImgSize;                   // frame width, height, count per slot
    int m_ImgClass[ids::kImageSlots] = {};  // the resolution class each slot was last loaded at
    Array<c_Sound*> m_Sounds;               // sound slots
    Array<int> m_SfxMap;                    // 33: channel slot -> audio channel

    int p_LoadImg(int n, String name, int w, int h, int frames, int flags);
    int p_LoadImg(int n, String name, int w, int h);  // one frame, flags 1
    int p_LoadFont(int n, String name, int advance, int lineHeight);
    int p_ResolutionClass();
    int p_Reload();
    int p_Loader();
    int p_LoadingScreen();
    int p_LoadSFX(int n);
    int p_PlaySFX(int n, float rate, float volume, float pan);
    int p_PlayTune(String name, int loop);
    int p_StopTune();

   private:
    void p_SamplePointer();
    void p_SampleTouches();
    void p_KeyLatch();
    void p_Dispatch();
    void p_RunOverlays();
    void p_ClearControlSlots();
    void p_ApplySuspendPause();
    void p_SetRate(int hertz);
    float p_VirtualX(float deviceX) const;
    float p_VirtualY(float deviceY) const;
    void p_ReplayCommand(int at, float scale, float offX, float offY);
};

// The picture files the staged loader reads at the first resolution class ("common/icons.png",
// ...), for the start-up check that the data folder holds the game at all (game/shell/loader.cpp).
std::vector<std::string> ko_game_PictureFiles();
