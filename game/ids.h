// The numbers every screen shares: the image slots the loader fills, the sound numbers of the
// menus' confirm and click, and the logical actions of the player controls. One place, so play
// and the shell screens cannot drift apart from each other or from the loader's table.
// Depends on nothing.
#pragma once

namespace ids {

// Image slots of the image table (the loader's table puts each picture here).
const int kImgHero = 1;
const int kImgTiles = 2;
const int kImgHeart = 5;
const int kImgBadges = 80;
const int kImgTestcard = 91;
const int kImgStudioLogo = 93;
const int kImgButtons = 95;
const int kImgParts = 96;
const int kImgIcons = 97;
const int kImgLogo = 98;
const int kImgMenuArt = 99;

// Sound numbers of the menus.
const int kSfxConfirm = 98;
const int kSfxClick = 99;

// Logical actions (the control slots of the player controls).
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
    kBack = 99,
};

}  // namespace ids
