// levels.h: how loud every generated sound is, in one table. Depends on game/ids.h (sound
// numbers).
//
// Nobody tunes these by ear while playing, so they are set by measurement. The music is the bed
// the whole game is heard over; each effect sits near its level, so the tune carries on under a
// coin or a step instead of vanishing, and the effects stay in proportion to one another (the
// widest gap, footstep to extra life, is 5.5 dB). Levels are RMS: the music's over the whole
// track, an effect's over its loud part (Sound::LoudRms), since a short chime with a long soft
// tail should be judged by what the player notices.
//
// The music's level leaves room on top: the loudest effect's peak landing on the music's peak
// still stays below -1 dBFS. The music and the narrow-pulse effects (extra life, the sting) have
// peaks 13 to 16 dB over their RMS, which is what sets -23 dBFS here.
#pragma once

#include "game/ids.h"

namespace datagen {

constexpr double kMusicRmsDb = -23.0;  // dBFS

struct EffectLevel {
    int number;
    double over_music_db;  // the effect's loud-part RMS against the music's RMS
};

constexpr EffectLevel kEffectLevels[] = {
    {ids::kSfxStep, -4.0},      // twice per step, the sound heard most, kept under the tune
    {ids::kSfxBlip, -3.0},      // loaded, not played; kept with the clicks
    {ids::kSfxBlip2, -3.0},     // the same
    {ids::kSfxClick, -3.0},     // menu click: every cursor move
    {ids::kSfxSpin, -2.0},      // spin start: a long whirr under play
    {ids::kSfxReelStop, -2.0},  // follows every spin
    {ids::kSfxCoin, -1.0},      // a coin taken
    {ids::kSfxConfirm, -1.0},   // a choice confirmed
    {ids::kSfxDeath, 0.0},      // the hero dies
    {ids::kSfxSting, 0.0},      // studio sting: loading screen and back to the menu after a game
    {ids::kSfxExit, 1.0},       // exit fanfare: a reward
    {ids::kSfxExtraLife, 1.5},  // the rarest reward, meant to stand out a little
};

// The level of effect `number` in dBFS; unknown numbers sit at the music's level.
constexpr double EffectRmsDb(int number) {
    for (const EffectLevel& e : kEffectLevels)
        if (e.number == number) return kMusicRmsDb + e.over_music_db;
    return kMusicRmsDb;
}

}  // namespace datagen
