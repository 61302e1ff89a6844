// Module globals of the game: the virtual screen, the platform flags, the update rate, the
// credit lines and the random generator. koInit's game part (ko_game_Init) gives them their
// starting values. Depends on: runtime (String, Array).
#pragma once

#include "runtime/runtime.h"

// Virtual screen: the design size and the visible size in the current window (recomputed by
// every rendered frame), plus the border kept free around the picture in device pixels.
extern float rawscrw, rawscrh;
extern float jscrw, jscrh;
extern float overscan;

// Platform flags, fixed at start-up; iCadeControls is switched from the options box.
extern int isOuya;
extern int HasMusicStream;
extern int iCadeControls;
extern int OnScreenControls;
extern int AccelerometerControls;
extern int DebugMode;

// Updates per second the game last asked the host for.
extern int updateRate;

// The credits overlay's 50 lines.
extern Array<String> CreditText;

// Random generator: one 32-bit seed stepped by a linear congruential rule.
extern int ko_random_Seed;
float ko_random_Rnd();

// Gives every global above its starting value (called from the host's koInit) and registers
// the object globals with the collector.
void ko_game_Init();
