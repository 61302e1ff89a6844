// The numbers every screen shares: the screen states, the kinds of input a game is started
// with, the image slots and sound numbers the loader fills, the logical actions and control
// slots of the player controls, and the saved settings slots. One place, so play and the shell
// screens cannot drift apart from each other or from the loader's table.
// Depends on nothing.
//
// Sections: screen states | platforms | images | sounds | actions and control slots | settings
#pragma once

namespace ids {

// ================================================================ screen states

// The screen state (m_Mode). The order counts: the states from play up are play (leaving the
// window pauses them), and those past the start screen draw the on-screen pad.
const int kModeMenu = 1;
const int kModeBackToMenu = 2;  // the score goes into the lists, then the menu
const int kModeQuitConfirm = 4;
const int kModeStart = 5;  // the warning screen
const int kModePlay = 10;
const int kModeNewGame = 11;  // generates the room, then play

// ================================================================ platforms

// The kind of input that started the current game (m_Platform).
const int kPlatformKeyboard = 0;
const int kPlatformJoystick = 1;
const int kPlatformTouch = 2;

// ================================================================ images

// Image slots of the image table (the loader's table puts each picture here).
const int kImageSlots = 100;
const int kImgHero = 1;
const int kImgTiles = 2;
const int kImgHeart = 5;
const int kImgBadges = 80;
const int kImgFont = 90;
const int kImgTestcard = 91;
const int kImgStudioLogo = 93;
const int kImgPad = 94;  // the on-screen direction pad
const int kImgButtons = 95;
const int kImgParts = 96;
const int kImgIcons = 97;
const int kImgLogo = 98;
const int kImgMenuArt = 99;

// ================================================================ sounds

// Sound numbers of the sound table; effect n is the file sfx/NNN.wav.
const int kSoundSlots = 100;
const int kSfxStep = 2;  // twice per walking step
const int kSfxCoin = 3;
const int kSfxSpin = 4;
const int kSfxDeath = 5;
const int kSfxReelStop = 6;
const int kSfxExit = 12;  // also an extra life beyond the cap
const int kSfxExtraLife = 13;
const int kSfxSting = 96;  // the studio logo, and the return to the menu after a game
const int kSfxConfirm = 98;
const int kSfxClick = 99;
// Loaded with the menu sounds but never played.
const int kSfxBlip = 1;
const int kSfxBlip2 = 95;

// ================================================================ actions and control slots

// Logical actions. An action's control slot in m_Controls is the action number itself, except
// for back, which reads the slots kICadeO, kICadeL and kSlotBackKey.
enum Action {
    kUp = 0,
    kLeft = 3,
    kRight = 5,
    kDown = 8,
    kA = 10,
    kB = 11,
    kX = 12,
    kY = 13,
    kLB = 14,
    kRB = 15,
    // Control slots of two iCade buttons that have no keys: asked as actions of their own they
    // are never pressed, and back reads their slots.
    kICadeO = 16,
    kICadeL = 17,
    kBack = 99,
};

// Control slots: 0..18 take presses (on-screen pad, iCade); the last holds the back key's hit
// count of this frame.
const int kControlSlots = 20;
const int kSlotBackKey = 19;

// ================================================================ settings

// Slots of the saved settings (m_Settings).
const int kSettingsSlots = 25;
const int kSetSound = 5;  // the sound option: 0 off, 1 effects and music, 2 effects, 3 music
const int kSetPadX = 10;
const int kSetPadBottom = 11;  // the pad's distance from the bottom edge
const int kSetPadSize = 12;    // tenths of the pad's drawing size
const int kSetOverscan = 14;

}  // namespace ids
