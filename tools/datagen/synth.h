// synth.h: the little chip synthesizer behind every sound effect and the music: band-limited
// square, triangle and noise voices with pitch slides, vibrato and envelopes, mixed into float
// buffers. Deterministic: noise comes from a fixed shift register, never from the clock.
// Depends on the standard library only.
#pragma once

#include <cstdint>
#include <vector>

namespace datagen {

enum class Wave { kSquare, kTriangle, kNoise, kSine };

// One note: a voice that starts at `start` seconds and lasts `length` seconds, its pitch
// sliding exponentially from `freq` to `freq_end`, shaped by attack / decay / sustain and a
// release inside its length, so it begins and ends at silence. Mixed in centred on zero: its
// envelope-weighted mean is taken off, so no note leaves DC in the mix.
struct Tone {
    Wave wave = Wave::kSquare;
    double start = 0.0, length = 0.1;
    double freq = 440.0, freq_end = 0.0;  // 0: no slide
    double volume = 0.5;
    double duty = 0.5;  // square only
    double attack = 0.004, decay = 0.05, sustain = 1.0, release = 0.02;
    double vibrato_hz = 0.0, vibrato_depth = 0.0;  // depth in semitones
    double tremolo_hz = 0.0, tremolo_depth = 0.0;  // depth 0..1
    double pan = 0.0;                              // -1 left .. +1 right (stereo mixes)
    double lowpass = 0.0;                          // noise: one-pole smoothing cutoff in Hz, 0 off
    double highpass = 0.0;                         // noise: one-pole high-pass cutoff in Hz, 0 off
};

// A mono or stereo float buffer (interleaved when stereo).
struct Sound {
    int rate = 44100;
    int channels = 1;
    // A seamless loop: notes starting past the end sound at the start, and a note that would
    // ring across the end stops there with its release, so the loop starts from silence.
    bool wrap = false;
    std::vector<float> samples;

    Sound(int rate_, int channels_, double seconds, bool wrap_ = false);
    int Frames() const { return int(samples.size()) / channels; }
    void Add(const Tone& t);
    // RMS over every sample, and over the loud part only: the 10 ms blocks within 10 dB of the
    // loudest block, so a short sound is measured by its body rather than its tail and silence.
    double Rms() const;
    double LoudRms() const;
    void Scale(float k);
    // Scales so that `measured` (an RMS of this sound) becomes `target_db` dBFS.
    void ScaleToRmsDb(double target_db, double measured);
    // Makes the first and last `seconds` ramp from and to silence.
    void FadeEnds(double in_seconds, double out_seconds);
};

// Frequency of a note number (MIDI numbering: 69 = A4 = 440 Hz).
double NoteHz(double note);

}  // namespace datagen
