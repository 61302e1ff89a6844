// sounds.h: the game's sound effects (sfx.cpp) and its music track (music.cpp), composed in
// code. Depends on synth.h.
#pragma once

#include <string>
#include <vector>

#include "tools/datagen/synth.h"

namespace datagen {

struct Effect {
    int number;        // the file is sfx/NNN.wav
    const char* what;  // for the generator's log
    Sound mix;
};

// Every effect the game loads, mono 44.1 kHz, peaks below -1 dBFS, silent at both ends.
std::vector<Effect> BuildEffects();

// The looping tune "Zavezoviv": stereo 44.1 kHz, rendered as a ring so its end runs on into
// its start.
Sound BuildTune();
constexpr const char* kTuneName = "Zavezoviv";

}  // namespace datagen
