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

// Effects play over the music, so the loudest effect's peak and the music's peak added
// together stay below -1 dBFS (0.891 of full scale): a coin on the tune's loudest beat does
// not clip. The budget is split about evenly between the two.
constexpr double kEffectPeakCeiling = 0.43;  // the loudest effect's peak
constexpr double kMusicPeak = 0.42;

// Every effect the game loads, mono 44.1 kHz, peaks at most kEffectPeakCeiling, silent at both
// ends.
std::vector<Effect> BuildEffects();

// The looping tune "Zavezoviv": stereo 44.1 kHz, rendered as a ring so its end runs on into
// its start.
Sound BuildTune();
constexpr const char* kTuneName = "Zavezoviv";

}  // namespace datagen
