// Shared numbers of the play screen: the hero record's element layout inside m_Players, the
// tile codes of the room, the room's geometry, and the shared sound and image numbers play uses.
// Depends on game/ids.h; included by room.cpp, play.cpp, effects.cpp and their tests.
#pragma once

#include "game/ids.h"

namespace play {

// Room geometry: 13 columns, the middle nine are reels of 100 cells of 10 integers each.
constexpr int kFirstReel = 2;
constexpr int kLastReel = 10;
constexpr int kLastColumn = 12;
constexpr int kReelRows = 100;
constexpr int kCellInts = 10;
constexpr int kReelSlots = 16;  // the reel arrays have room for 16 reels; only 2..10 are used

// Elements of a cell.
constexpr int kCellCode = 0;
constexpr int kCellTaken = 1;
constexpr int kCellMarked = 2;

// Tile codes (the tile sheet's frame is code - 1).
enum Tile {
    kEmpty = 0,
    kGround = 1,
    kWall = 2,
    kLadder = 3,
    kCoin = 4,
    kSpikes = 5,
    kSolid = 6,
    kToken = 7,
};

// The hero is record 0 of m_Players; these are its elements.
constexpr int kHeroCol = 1;
constexpr int kWalk = 3;
constexpr int kFacing = 5;
constexpr int kFrame = 7;
constexpr int kHeroX = 8;
constexpr int kHeroY = 9;
constexpr int kHeroState = 10;
constexpr int kHeroTimer = 11;
constexpr int kLives = 15;
constexpr int kLivesShown = 16;
constexpr int kCoins = 19;
constexpr int kExtraLifeTimer = 21;
constexpr int kPlayerFloats = 500;

// Hero states.
enum HeroState {
    kIdle = 0,
    kTurning = 1,
    kWalking = 2,
    kClimbUp = 3,
    kClimbDown = 4,
    kDying = 10,
    kExiting = 11,
    kDead = 99,
};

// Images and sounds of play, and the menu sound it shares with the other screens.
using ids::kImgHeart;
using ids::kImgHero;
using ids::kImgIcons;
using ids::kImgParts;
using ids::kImgTiles;
using ids::kSfxCoin;
using ids::kSfxConfirm;
using ids::kSfxDeath;
using ids::kSfxExit;
using ids::kSfxExtraLife;
using ids::kSfxReelStop;
using ids::kSfxSpin;
using ids::kSfxStep;

// Particle and star records: ten floats each.
constexpr int kRecordFloats = 10;
constexpr int kParticleKindPoints = 99;

}  // namespace play

namespace play {

// Score arithmetic wraps at 32 bits like every other integer of the game, without the undefined
// behaviour of a signed overflow.
inline int WrapAdd(int a, int b) {
    return int(unsigned(a) + unsigned(b));
}

}  // namespace play
