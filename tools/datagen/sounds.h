// sounds.h: the game's sound effects (sfx.cpp) and its music track (music.cpp), composed in
// code. Depends on synth.h, levels.h.
#pragma once

#include <string>
#include <vector>

#include "tools/datagen/levels.h"
#include "tools/datagen/synth.h"

namespace datagen {

struct Effect {
    int number;        // the file is sfx/NNN.wav
    const char* what;  // for the generator's log
    Sound mix;
};

// Every effect the game loads, mono 44.1 kHz, at its level of levels.h, centred on zero and
// silent at both ends.
std::vector<Effect> BuildEffects();

// The looping tune "Zavezoviv": stereo 44.1 kHz at the music's level of levels.h, rendered as a
// ring so its end runs on into its start.
Sound BuildTune();
constexpr const char* kTuneName = "Zavezoviv";

}  // namespace datagen
