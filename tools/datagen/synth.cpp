// synth.cpp: oscillators, envelopes and mixing of the chip synthesizer. Depends on synth.h.
//
// Sections: oscillators | envelope | one note | mixing
#include "tools/datagen/synth.h"

#include <algorithm>
#include <cmath>

namespace datagen {
namespace {

constexpr double kPi = 3.14159265358979323846;
// The loud part of a sound: its 10 ms blocks within 10 dB of the loudest one.
constexpr int kLoudBlocksPerSecond = 100;
constexpr double kLoudRangeDb = 10.0;

// ---------------------------------------------------------------- oscillators

// PolyBLEP step correction: rounds a hard edge over one sample on each side so squares keep
// their chip bite without the fizz of aliasing.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double SquareAt(double phase, double dt, double duty) {
    double v = phase < duty ? 1.0 : -1.0;
    v += PolyBlep(phase, dt);
    double p2 = phase - duty;
    if (p2 < 0) p2 += 1.0;
    v -= PolyBlep(p2, dt);
    return v;
}

double TriangleAt(double phase) {
    return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
}

// A 15-bit shift register, stepped at the tone's frequency: the hiss of an old sound chip.
struct NoiseSource {
    uint32_t reg = 0x4a3f;
    double value = 1.0;
    double Step() {
        uint32_t bit = (reg ^ (reg >> 1)) & 1u;
        reg = (reg >> 1) | (bit << 14);
        value = (reg & 1u) ? 1.0 : -1.0;
        return value;
    }
};

// ---------------------------------------------------------------- envelope

double Envelope(const Tone& t, double time) {
    if (time < 0 || time >= t.length) return 0.0;
    double a = std::max(t.attack, 0.001);
    double level;
    if (time < a)
        level = time / a;
    else if (time < a + t.decay)
        level = 1.0 - (1.0 - t.sustain) * (time - a) / t.decay;
    else
        level = t.sustain;
    double r = std::max(t.release, 0.002);
    double left = t.length - time;
    if (left < r) level *= left / r;
    return level;
}

// ---------------------------------------------------------------- one note

// One note's oscillator output (after its filters) and its amplitude, sample by sample.
struct Voiced {
    double wave, amp;
};

// `slide_count` is the length the pitch slide is spread over: the note as written, even when
// it is cut short at a loop's seam, keeps its pitch course.
std::vector<Voiced> Render(const Tone& t, int rate, long count, long slide_count) {
    std::vector<Voiced> out(size_t(std::max(count, 0L)));
    double phase = 0.0, lp = 0.0, hp_in = 0.0, hp = 0.0, noise_phase = 0.0;
    NoiseSource noise;
    const double f_end = t.freq_end > 0 ? t.freq_end : t.freq;
    const double lp_k = t.lowpass > 0 ? 1.0 - std::exp(-2.0 * kPi * t.lowpass / rate) : 1.0;
    const double hp_k = t.highpass > 0 ? std::exp(-2.0 * kPi * t.highpass / rate) : 0.0;
    // The slide is exponential: one constant factor per sample.
    const double slide = slide_count > 0 ? std::pow(f_end / t.freq, 1.0 / double(slide_count)) : 1.0;
    double f_slide = t.freq;
    for (long i = 0; i < count; ++i, f_slide *= slide) {
        double time = double(i) / rate;
        double f = f_slide;
        // Vibrato depths are a fraction of a semitone, where 2^x is 1 + x ln 2 to within a cent.
        if (t.vibrato_depth > 0)
            f *= 1.0 + 0.0577623 * t.vibrato_depth * std::sin(2.0 * kPi * t.vibrato_hz * time);
        double dt = f / rate;
        double v = 0.0;
        switch (t.wave) {
            case Wave::kSquare:
                v = SquareAt(phase, dt, t.duty);
                break;
            case Wave::kTriangle:
                v = TriangleAt(phase);
                break;
            case Wave::kSine:
                v = std::sin(2.0 * kPi * phase);
                break;
            case Wave::kNoise:
                noise_phase += dt;
                while (noise_phase >= 1.0) noise_phase -= 1.0, noise.Step();
                v = noise.value;
                break;
        }
        phase += dt;
        phase -= std::floor(phase);
        lp += (v - lp) * lp_k;
        v = lp;
        if (hp_k > 0) {
            hp = hp_k * (hp + v - hp_in);
            hp_in = v;
            v = hp;
        }
        double amp = t.volume * Envelope(t, time);
        if (t.tremolo_depth > 0)
            amp *= 1.0 - t.tremolo_depth * 0.5 * (1.0 + std::sin(2.0 * kPi * t.tremolo_hz * time));
        out[size_t(i)] = {v, amp};
    }
    return out;
}

}  // namespace

double NoteHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// ---------------------------------------------------------------- mixing

Sound::Sound(int rate_, int channels_, double seconds, bool wrap_)
    : rate(rate_),
      channels(channels_),
      wrap(wrap_),
      samples(size_t(std::llround(seconds * rate_)) * channels_) {}

void Sound::Add(const Tone& t) {
    const int frames = Frames();
    const long first = std::lround(t.start * rate);
    const long written = long(std::ceil(t.length * rate));
    long count = written;
    Tone tone = t;
    // A note may not sound across a loop's seam: the track starts from silence when a game
    // begins, so anything ringing there would be a step in its first sample. A note that would
    // cross the seam ends at it, with its release; notes that start past the end still wrap.
    if (wrap && first < frames && first + count > frames) {
        count = frames - first;
        tone.length = double(count) / rate;
        tone.release = std::min(tone.release, tone.length);
    }
    const std::vector<Voiced> voiced = Render(tone, rate, count, written);
    // Each note is centred under its own envelope: a narrow pulse, a sliding kick or a short
    // burst of noise averages to something other than zero, and that offset would sit in the
    // mix as DC (a pop at every start and stop, and lost headroom). Taking the envelope-weighted
    // mean off keeps the note's shape and its silent ends.
    double weighted = 0.0, weight = 0.0;
    for (long i = 0; i < count; ++i) {
        if (!wrap && (first + i < 0 || first + i >= frames)) continue;
        weighted += voiced[size_t(i)].amp * voiced[size_t(i)].wave;
        weight += voiced[size_t(i)].amp;
    }
    const double centre = weight > 0 ? weighted / weight : 0.0;
    const double gl = std::sqrt(0.5 * (1.0 - t.pan)), gr = std::sqrt(0.5 * (1.0 + t.pan));
    for (long i = 0; i < count; ++i) {
        long at = first + i;
        if (wrap)
            at = ((at % frames) + frames) % frames;
        else if (at < 0 || at >= frames)
            continue;
        const double v = voiced[size_t(i)].amp * (voiced[size_t(i)].wave - centre);
        if (channels == 1) {
            samples[size_t(at)] += float(v);
        } else {
            samples[size_t(at) * 2] += float(v * gl);
            samples[size_t(at) * 2 + 1] += float(v * gr);
        }
    }
}

double Sound::Rms() const {
    double sum = 0.0;
    for (float s : samples) sum += double(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
}

double Sound::LoudRms() const {
    const size_t block = size_t(rate / kLoudBlocksPerSecond) * channels;
    std::vector<double> power;
    for (size_t at = 0; at + block <= samples.size(); at += block) {
        double sum = 0.0;
        for (size_t i = at; i < at + block; ++i) sum += double(samples[i]) * samples[i];
        power.push_back(sum / double(block));
    }
    if (power.empty()) return Rms();
    const double floor = *std::max_element(power.begin(), power.end()) * std::pow(10.0, -kLoudRangeDb / 10.0);
    double sum = 0.0;
    int loud = 0;
    for (double p : power)
        if (p >= floor) sum += p, ++loud;
    return std::sqrt(sum / loud);
}

void Sound::Scale(float k) {
    for (float& s : samples) s *= k;
}

void Sound::ScaleToRmsDb(double target_db, double measured) {
    if (measured > 0) Scale(float(std::pow(10.0, target_db / 20.0) / measured));
}

void Sound::FadeEnds(double in_seconds, double out_seconds) {
    const int frames = Frames();
    const int in_n = std::max(1, int(in_seconds * rate)), out_n = std::max(1, int(out_seconds * rate));
    for (int i = 0; i < frames; ++i) {
        double g = 1.0;
        if (i < in_n) g = std::min(g, double(i) / in_n);
        if (frames - 1 - i < out_n) g = std::min(g, double(frames - 1 - i) / out_n);
        for (int c = 0; c < channels; ++c) samples[size_t(i) * channels + c] *= float(g);
    }
}

}  // namespace datagen
