// sfx.cpp: the sound effects, each a handful of synthesized tones, numbered as the game loads
// them. Depends on sounds.h, synth.h, levels.h, game/ids.h (sound numbers).
//
// Every effect is finished the same way: short fades so that it starts and ends at silence
// without a click, then scaled to its level in levels.h. Each note is already centred on zero
// by the synthesizer.
//
// Sections: helpers | the effects | table
#include <cmath>
#include <utility>

#include "game/ids.h"
#include "tools/datagen/sounds.h"

namespace datagen {
namespace {

constexpr int kRate = 44100;

// ---------------------------------------------------------------- helpers

Tone Note(Wave w, double start, double length, double note, double volume) {
    Tone t;
    t.wave = w;
    t.start = start;
    t.length = length;
    t.freq = NoteHz(note);
    t.volume = volume;
    return t;
}

// Fades the ends.
Sound Finish(Sound m) {
    m.FadeEnds(0.003, 0.012);
    return m;
}

// The effect with its number, scaled to the level levels.h gives it.
Effect Leveled(int number, const char* what, Sound mix) {
    mix.ScaleToRmsDb(EffectRmsDb(number), mix.LoudRms());
    return {number, what, std::move(mix)};
}

// ---------------------------------------------------------------- the effects

// 001 and 095: loaded but not played; two short neutral blips.
Sound Blip(double note) {
    Sound m(kRate, 1, 0.08);
    Tone t = Note(Wave::kSquare, 0, 0.07, note, 0.5);
    t.duty = 0.25;
    t.decay = 0.05, t.sustain = 0.2;
    m.Add(t);
    return Finish(m);
}

// 002: a soft padded footstep, heard twice per step, so it stays low and short.
Sound Footstep() {
    Sound m(kRate, 1, 0.09);
    Tone thud = Note(Wave::kTriangle, 0, 0.08, 40, 0.8);  // E2 dropping
    thud.freq_end = NoteHz(31);
    thud.attack = 0.002, thud.decay = 0.05, thud.sustain = 0.1;
    m.Add(thud);
    Tone scuff;
    scuff.wave = Wave::kNoise;
    scuff.length = 0.045, scuff.freq = 6000, scuff.volume = 0.25;
    scuff.attack = 0.001, scuff.decay = 0.03, scuff.sustain = 0.0, scuff.lowpass = 2500;
    m.Add(scuff);
    return Finish(m);
}

// 003: the coin, a bright two-note chime.
Sound Coin() {
    Sound m(kRate, 1, 0.42);
    Tone a = Note(Wave::kSquare, 0, 0.065, 83, 0.5);  // B5
    a.duty = 0.25, a.release = 0.008;
    m.Add(a);
    Tone b = Note(Wave::kSquare, 0.06, 0.36, 88, 0.5);  // E6
    b.duty = 0.25, b.decay = 0.3, b.sustain = 0.0, b.release = 0.05;
    m.Add(b);
    return Finish(m);
}

// 004: the reels start spinning, a rising, fluttering whirr.
Sound SpinStart() {
    Sound m(kRate, 1, 0.95);
    Tone whirr;
    whirr.wave = Wave::kSquare;
    whirr.length = 0.92, whirr.freq = 110, whirr.freq_end = 880, whirr.volume = 0.45, whirr.duty = 0.3;
    whirr.attack = 0.05, whirr.decay = 0.5, whirr.sustain = 0.6, whirr.release = 0.25;
    whirr.tremolo_hz = 28, whirr.tremolo_depth = 0.7;
    m.Add(whirr);
    Tone hiss;
    hiss.wave = Wave::kNoise;
    hiss.length = 0.9, hiss.freq = 9000, hiss.volume = 0.18, hiss.lowpass = 3000;
    hiss.attack = 0.3, hiss.decay = 0.1, hiss.sustain = 0.8, hiss.release = 0.4;
    hiss.tremolo_hz = 28, hiss.tremolo_depth = 0.8;
    m.Add(hiss);
    Tone sub = Note(Wave::kTriangle, 0, 0.9, 36, 0.35);
    sub.freq_end = NoteHz(60);
    sub.attack = 0.1, sub.release = 0.3;
    m.Add(sub);
    return Finish(m);
}

// 005: Hopkin is hit, a wobbling fall of pitch and a last puff.
Sound Death() {
    Sound m(kRate, 1, 1.25);
    Tone yelp = Note(Wave::kSquare, 0, 0.16, 84, 0.5);  // C6 up a little
    yelp.freq_end = NoteHz(88);
    yelp.duty = 0.25, yelp.release = 0.02;
    m.Add(yelp);
    Tone fall = Note(Wave::kSquare, 0.15, 0.95, 81, 0.5);  // A5 down three octaves
    fall.freq_end = NoteHz(45);
    fall.duty = 0.5, fall.vibrato_hz = 9, fall.vibrato_depth = 0.8;
    fall.decay = 0.6, fall.sustain = 0.5, fall.release = 0.3;
    m.Add(fall);
    Tone puff;
    puff.wave = Wave::kNoise;
    puff.start = 0.95, puff.length = 0.28, puff.freq = 3000, puff.volume = 0.3, puff.lowpass = 1500;
    puff.attack = 0.005, puff.decay = 0.2, puff.sustain = 0.0, puff.release = 0.05;
    m.Add(puff);
    return Finish(m);
}

// 006: the reels come to rest, a mechanical clunk.
Sound ReelStop() {
    Sound m(kRate, 1, 0.26);
    Tone tick = Note(Wave::kSquare, 0, 0.02, 91, 0.35);
    tick.release = 0.01;
    m.Add(tick);
    Tone body = Note(Wave::kTriangle, 0.005, 0.2, 45, 0.9);  // A2 dropping
    body.freq_end = NoteHz(33);
    body.decay = 0.15, body.sustain = 0.0, body.release = 0.04;
    m.Add(body);
    Tone rattle;
    rattle.wave = Wave::kNoise;
    rattle.start = 0.0, rattle.length = 0.12, rattle.freq = 4000, rattle.volume = 0.45, rattle.lowpass = 1800;
    rattle.attack = 0.001, rattle.decay = 0.09, rattle.sustain = 0.0, rattle.release = 0.02;
    m.Add(rattle);
    return Finish(m);
}

// 012: the exit is reached, a short rising fanfare and a held major chord.
Sound Fanfare() {
    Sound m(kRate, 1, 2.1);
    const double run[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        Tone t = Note(Wave::kSquare, 0.11 * i, 0.12, run[i], 0.35);
        t.duty = 0.25, t.release = 0.02;
        m.Add(t);
    }
    const double chord[] = {84, 88, 91};  // C6 E6 G6
    for (int i = 0; i < 3; ++i) {
        Tone t = Note(Wave::kSquare, 0.46, 1.6, chord[i], 0.22);
        t.duty = i == 0 ? 0.5 : 0.25;
        t.vibrato_hz = 5.5, t.vibrato_depth = 0.12;
        t.decay = 0.6, t.sustain = 0.55, t.release = 0.6;
        m.Add(t);
    }
    Tone bass = Note(Wave::kTriangle, 0.46, 1.5, 48, 0.6);
    bass.release = 0.5;
    m.Add(bass);
    Tone pickup = Note(Wave::kTriangle, 0.0, 0.44, 43, 0.45);  // G2 under the run
    pickup.release = 0.05;
    m.Add(pickup);
    return Finish(m);
}

// 013: an extra life, a quick sparkling jingle upwards.
Sound ExtraLife() {
    Sound m(kRate, 1, 1.0);
    const double run[] = {79, 84, 88, 91, 96, 91, 96};  // G5 C6 E6 G6 C7 G6 C7
    for (int i = 0; i < 7; ++i) {
        Tone t = Note(Wave::kSquare, 0.075 * i, i == 6 ? 0.45 : 0.09, run[i], 0.4);
        t.duty = 0.125, t.release = i == 6 ? 0.3 : 0.02;
        t.decay = 0.06, t.sustain = 0.6;
        m.Add(t);
        Tone echo = t;
        echo.start += 0.11, echo.volume *= 0.35, echo.duty = 0.5;
        m.Add(echo);
    }
    return Finish(m);
}

// 096: the studio sting, a warm bell-like motif; also heard returning to the menu.
Sound Sting() {
    Sound m(kRate, 1, 2.4);
    const double motif[] = {76, 79, 84, 83, 84};  // E5 G5 C6 B5 C6
    const double at[] = {0.0, 0.14, 0.28, 0.56, 0.70};
    for (int i = 0; i < 5; ++i) {
        double len = i == 4 ? 1.6 : 0.5;
        Tone bell = Note(Wave::kTriangle, at[i], len, motif[i], 0.55);
        bell.decay = len * 0.7, bell.sustain = 0.15, bell.release = len * 0.3;
        m.Add(bell);
        Tone shine = Note(Wave::kSquare, at[i], len * 0.6, motif[i] + 12, 0.12);
        shine.duty = 0.125, shine.decay = 0.2, shine.sustain = 0.1, shine.release = 0.1;
        m.Add(shine);
    }
    Tone pad = Note(Wave::kTriangle, 0.7, 1.6, 48, 0.4);  // C3
    pad.attack = 0.05, pad.release = 0.8;
    m.Add(pad);
    Tone fifth = Note(Wave::kTriangle, 0.7, 1.6, 55, 0.25);  // G3
    fifth.attack = 0.05, fifth.release = 0.8;
    m.Add(fifth);
    return Finish(m);
}

// 098: a choice is confirmed, two notes upwards.
Sound Confirm() {
    Sound m(kRate, 1, 0.24);
    Tone a = Note(Wave::kSquare, 0, 0.07, 79, 0.5);  // G5
    a.duty = 0.25, a.release = 0.01;
    m.Add(a);
    Tone b = Note(Wave::kSquare, 0.065, 0.17, 86, 0.5);  // D6
    b.duty = 0.25, b.decay = 0.1, b.sustain = 0.3, b.release = 0.05;
    m.Add(b);
    return Finish(m);
}

// 099: the cursor moves or a button is clicked, a short tick.
Sound Click() {
    Sound m(kRate, 1, 0.06);
    Tone t = Note(Wave::kSquare, 0, 0.05, 90, 0.5);
    t.freq_end = NoteHz(84);
    t.duty = 0.5, t.decay = 0.03, t.sustain = 0.1, t.release = 0.01;
    m.Add(t);
    return Finish(m);
}

}  // namespace

// ---------------------------------------------------------------- table

std::vector<Effect> BuildEffects() {
    return {
        Leveled(ids::kSfxBlip, "blip", Blip(76)),
        Leveled(ids::kSfxStep, "footstep", Footstep()),
        Leveled(ids::kSfxCoin, "coin", Coin()),
        Leveled(ids::kSfxSpin, "spin start", SpinStart()),
        Leveled(ids::kSfxDeath, "death", Death()),
        Leveled(ids::kSfxReelStop, "reels stop", ReelStop()),
        Leveled(ids::kSfxExit, "fanfare", Fanfare()),
        Leveled(ids::kSfxExtraLife, "extra life", ExtraLife()),
        Leveled(ids::kSfxBlip2, "blip", Blip(83)),
        Leveled(ids::kSfxSting, "sting", Sting()),
        Leveled(ids::kSfxConfirm, "confirm", Confirm()),
        Leveled(ids::kSfxClick, "click", Click()),
    };
}

}  // namespace datagen
