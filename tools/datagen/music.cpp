// music.cpp: "Zavezoviv", the game's looping tune, written as data: chords and melodies per
// bar, arranged into sections, played by a lead, a harmony, an arpeggio, a bass and drums.
// Depends on sounds.h, synth.h, levels.h.
//
// 125 beats a minute, 16 steps a bar (one step = 0.12 s = 5292 samples), 48 bars = 92.16 s:
//   A (theme) | A' (theme, fuller) | B (bridge) | C (breakdown) | A'' (theme, full) | B' (bridge,
//   turning back to the top). The mix is a ring: whatever rings past the last bar sounds at the
//   start, so the loop joins without a seam.
//
// Sections: note names | the score | arrangement | drums | rendering
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/datagen/sounds.h"

namespace datagen {
namespace {

constexpr int kRate = 44100;
constexpr double kStep = 0.12;  // seconds per sixteenth note
constexpr int kStepsPerBar = 16;

// ---------------------------------------------------------------- note names

// "C5", "F#4", "Bb3" -> note number (C4 = 60).
int ParseNote(const std::string& name) {
    static const int kPitch[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int pc = kPitch[std::toupper(name[0]) - 'A'];
    size_t i = 1;
    if (i < name.size() && name[i] == '#') ++pc, ++i;
    if (i < name.size() && name[i] == 'b') --pc, ++i;
    return 12 * (std::atoi(name.c_str() + i) + 1) + pc;
}

struct Note {
    int step;  // from the start of its bar
    int len;   // in steps
    int pitch;
};

// A bar of melody: "E5:2 G5:2 r:4 ..." (note or rest r, then its length in steps). A bar
// that does not fill exactly 16 steps is a mistake in the score and stops the generator.
std::vector<Note> ParseBar(const std::string& text) {
    std::vector<Note> notes;
    std::istringstream in(text);
    std::string tok;
    int at = 0;
    while (in >> tok) {
        size_t colon = tok.find(':');
        int len = std::atoi(tok.c_str() + colon + 1);
        std::string name = tok.substr(0, colon);
        if (name != "r") notes.push_back({at, len, ParseNote(name)});
        at += len;
    }
    if (at != kStepsPerBar) throw std::runtime_error("bar of " + std::to_string(at) + " steps: " + text);
    return notes;
}

// Chord tones (note numbers in octave 3) of "C", "Am", "G7", ...
std::vector<int> ChordTones(const std::string& chord) {
    int root = ParseNote(chord.substr(0, 1) + "3");
    bool minor = chord.find('m') != std::string::npos;
    std::vector<int> tones = {root, root + (minor ? 3 : 4), root + 7};
    if (chord.find('7') != std::string::npos) tones.push_back(root + 10);
    return tones;
}

// ---------------------------------------------------------------- the score

struct Bar {
    const char* chord;  // "C", "Am", "G7"; "F/G" changes chord half-way through the bar
    const char* melody;
};

// The chord sounding at `step` of the bar.
std::vector<int> ChordAt(const Bar& bar, int step) {
    std::string c = bar.chord;
    size_t slash = c.find('/');
    if (slash == std::string::npos) return ChordTones(c);
    return ChordTones(step < kStepsPerBar / 2 ? c.substr(0, slash) : c.substr(slash + 1));
}

const std::vector<Bar> kThemeA = {
    {"C", "E5:2 G5:2 C6:2 G5:2 E5:2 G5:2 A5:2 G5:2"},   {"Am", "E5:2 A5:2 C6:2 A5:2 E5:4 r:2 D5:2"},
    {"F", "F5:2 A5:2 C6:3 A5:1 G5:2 F5:2 E5:2 D5:2"},   {"G", "D5:2 G5:2 B5:4 A5:2 G5:2 F5:2 D5:2"},
    {"C", "E5:2 G5:2 C6:2 G5:2 E6:4 D6:2 C6:2"},        {"Am", "B5:2 A5:2 E5:2 A5:2 C6:4 B5:2 A5:2"},
    {"F/G", "A5:2 F5:2 A5:2 C6:2 B5:2 G5:2 D6:2 B5:2"}, {"C", "C6:6 r:2 G5:2 E5:2 C5:4"},
};

// The theme again, its last bar climbing into the bridge.
std::vector<Bar> ThemeInto() {
    std::vector<Bar> bars = kThemeA;
    bars[7] = {"C", "C6:4 r:2 C6:2 B5:2 A5:2 G5:4"};
    return bars;
}

const std::vector<Bar> kBridge = {
    {"F", "A5:4 G5:2 F5:2 A5:4 C6:4"},
    {"G", "B5:4 A5:2 G5:2 D6:8"},
    {"Em", "E6:4 D6:2 B5:2 G5:4 B5:4"},
    {"Am", "A5:6 G5:2 E5:8"},
    {"Dm", "F5:2 A5:2 D6:4 C6:2 A5:2 F5:4"},
    {"G", "G5:2 B5:2 D6:4 F6:4 E6:2 D6:2"},
    {"C", "E6:4 C6:4 G5:4 E5:4"},
    {"G7", "F5:2 E5:2 D5:2 B4:2 G4:4 B4:2 D5:2"},
};

// The bridge a second time, answering itself higher and turning back to the theme.
std::vector<Bar> BridgeHome() {
    std::vector<Bar> bars = kBridge;
    bars[3] = {"Am", "A5:4 C6:2 E6:2 D6:4 C6:4"};
    bars[6] = {"C", "E6:2 G6:2 E6:2 C6:2 G5:4 E5:4"};
    bars[7] = {"G7", "D5:2 F5:2 G5:2 B5:2 D6:2 B5:2 G5:2 F5:2"};
    return bars;
}

const std::vector<Bar> kBreakdown = {
    {"Am", "A4:2 C5:2 E5:4 r:8"},     {"F", "F5:2 E5:2 C5:4 r:8"},       {"C", "G4:2 C5:2 E5:4 r:4 G5:4"},
    {"G", "F5:4 D5:4 B4:8"},          {"Am", "A5:2 C6:2 E6:4 r:8"},      {"F", "F6:2 E6:2 C6:4 r:8"},
    {"C", "G5:2 C6:2 E6:4 r:4 G6:4"}, {"G", "F6:2 E6:2 D6:2 B5:2 G5:8"},
};

// ---------------------------------------------------------------- arrangement

enum class Drums { kBasic, kBusy, kSparse };
enum class Bass { kBounce, kWalk, kLong };

struct Section {
    std::vector<Bar> bars;
    Drums drums;
    Bass bass;
    bool arp, harmony;
    double lead_duty;
};

std::vector<Section> Arrangement() {
    return {
        {kThemeA, Drums::kBasic, Bass::kBounce, false, false, 0.25},
        {ThemeInto(), Drums::kBusy, Bass::kBounce, true, false, 0.25},
        {kBridge, Drums::kBusy, Bass::kWalk, true, true, 0.5},
        {kBreakdown, Drums::kSparse, Bass::kLong, true, false, 0.5},
        {ThemeInto(), Drums::kBusy, Bass::kBounce, true, true, 0.25},
        {BridgeHome(), Drums::kBusy, Bass::kWalk, true, true, 0.5},
    };
}

// ---------------------------------------------------------------- drums

struct DrumPattern {
    const char* kick;
    const char* snare;
    const char* hat;  // h closed, o open
};

DrumPattern PatternFor(Drums d, bool last_bar) {
    const char* fill = "....s...s.s.ssss";
    switch (d) {
        case Drums::kBasic:
            return {"k.......k.......", last_bar ? fill : "....s.......s...", "h.h.h.h.h.h.h.h."};
        case Drums::kBusy:
            return {"k.....k...k.....", last_bar ? fill : "....s.......s..s", "hhhhhhhohhhhhhho"};
        case Drums::kSparse:
        default:
            return {"k.......k.......", last_bar ? "........s.s.ssss" : "............s...",
                    "..h...h...h...h."};
    }
}

void Kick(Sound& m, double t) {
    Tone body;
    body.wave = Wave::kSine;
    body.start = t, body.length = 0.16, body.freq = 160, body.freq_end = 42, body.volume = 0.75;
    body.attack = 0.001, body.decay = 0.12, body.sustain = 0.0, body.release = 0.03;
    m.Add(body);
}

void Snare(Sound& m, double t, double volume) {
    Tone rattle;
    rattle.wave = Wave::kNoise;
    rattle.start = t, rattle.length = 0.14, rattle.freq = 12000, rattle.volume = 0.32 * volume;
    rattle.attack = 0.001, rattle.decay = 0.1, rattle.sustain = 0.0, rattle.release = 0.03;
    rattle.highpass = 900;
    m.Add(rattle);
    Tone tone;
    tone.wave = Wave::kTriangle;
    tone.start = t, tone.length = 0.07, tone.freq = 200, tone.freq_end = 140, tone.volume = 0.35 * volume;
    tone.attack = 0.001, tone.decay = 0.05, tone.sustain = 0.0, tone.release = 0.015;
    m.Add(tone);
}

void Hat(Sound& m, double t, bool open, double volume) {
    Tone h;
    h.wave = Wave::kNoise;
    h.start = t, h.length = open ? 0.16 : 0.045, h.freq = 16000, h.volume = 0.13 * volume;
    h.attack = 0.001, h.decay = open ? 0.12 : 0.03, h.sustain = 0.0, h.release = 0.01;
    h.highpass = 6500, h.pan = 0.3;
    m.Add(h);
}

void DrumBar(Sound& m, double bar_start, const DrumPattern& p) {
    for (int s = 0; s < kStepsPerBar; ++s) {
        double t = bar_start + s * kStep;
        if (p.kick[s] == 'k') Kick(m, t);
        if (p.snare[s] == 's') Snare(m, t, s % 4 == 0 ? 1.0 : 0.7);
        if (p.hat[s] != '.') Hat(m, t, p.hat[s] == 'o', s % 2 == 0 ? 1.0 : 0.6);
    }
}

// ---------------------------------------------------------------- rendering

Tone Voice(Wave w, double start, double length, int pitch, double volume) {
    Tone t;
    t.wave = w;
    t.start = start;
    t.length = length;
    t.freq = NoteHz(pitch);
    t.volume = volume;
    return t;
}

void LeadNote(Sound& m, double t, const Note& n, const Section& s) {
    double len = n.len * kStep - 0.012;
    Tone lead = Voice(Wave::kSquare, t, len, n.pitch, 0.2);
    lead.duty = s.lead_duty;
    lead.attack = 0.004, lead.decay = 0.12, lead.sustain = 0.7, lead.release = 0.03;
    if (n.len >= 4) lead.vibrato_hz = 5.5, lead.vibrato_depth = 0.18;
    lead.pan = -0.15;
    m.Add(lead);
    // A chip echo three steps later on the right gives the single lead some room.
    Tone echo = lead;
    echo.start += 3 * kStep, echo.volume *= 0.3, echo.pan = 0.7;
    m.Add(echo);
}

// The highest tone of the chord at least a minor third under the melody note.
int HarmonyUnder(int pitch, const std::vector<int>& chord) {
    int best = pitch - 12;
    for (int octave = 0; octave < 5; ++octave)
        for (int c : chord) {
            int cand = c + 12 * octave;
            if (cand <= pitch - 3 && cand > best) best = cand;
        }
    return best;
}

void HarmonyNote(Sound& m, double t, const Note& n, const std::vector<int>& chord) {
    Tone h = Voice(Wave::kSquare, t, n.len * kStep - 0.02, HarmonyUnder(n.pitch, chord), 0.1);
    h.duty = 0.5, h.decay = 0.1, h.sustain = 0.6, h.release = 0.03, h.pan = 0.45;
    m.Add(h);
}

void ArpBar(Sound& m, double bar_start, const Bar& bar) {
    for (int s = 0; s < kStepsPerBar; ++s) {
        std::vector<int> chord = ChordAt(bar, s);
        std::vector<int> up = {chord[0] + 12, chord[1] + 12, chord[2] + 12, chord[0] + 24};
        Tone a = Voice(Wave::kSquare, bar_start + s * kStep, kStep * 0.8, up[s % 4], 0.07);
        a.duty = 0.125, a.decay = 0.05, a.sustain = 0.4, a.release = 0.02, a.pan = -0.55;
        m.Add(a);
    }
}

void BassBar(Sound& m, double bar_start, const Bar& bar, Bass style) {
    auto note = [&](int step, int len, int offset, double vol) {
        int root = ChordAt(bar, step)[0] - 12;
        if (root < 36) root += 12;
        int pitch = root + offset;
        Tone b = Voice(Wave::kTriangle, bar_start + step * kStep, len * kStep - 0.015, pitch, vol);
        b.attack = 0.003, b.decay = 0.08, b.sustain = 0.8, b.release = 0.02;
        m.Add(b);
    };
    switch (style) {
        case Bass::kBounce:
            for (int s = 0; s < kStepsPerBar; s += 2) note(s, 2, s % 4 == 0 ? 0 : 12, 0.5);
            break;
        case Bass::kWalk: {
            const int offsets[] = {0, 7, 12, 7};
            for (int q = 0; q < 4; ++q) note(4 * q, 3, offsets[q], 0.5), note(4 * q + 3, 1, 12, 0.3);
            break;
        }
        case Bass::kLong:
            note(0, 6, 0, 0.5), note(6, 2, 12, 0.35), note(8, 8, 7, 0.45);
            break;
    }
}

}  // namespace

Sound BuildTune() {
    const std::vector<Section> sections = Arrangement();
    int bars = 0;
    for (auto& s : sections) bars += int(s.bars.size());
    Sound m(kRate, 2, bars * kStepsPerBar * kStep, /*wrap=*/true);
    double t = 0.0;
    for (auto& s : sections) {
        for (size_t b = 0; b < s.bars.size(); ++b) {
            const Bar& bar = s.bars[b];
            for (const Note& n : ParseBar(bar.melody)) {
                LeadNote(m, t + n.step * kStep, n, s);
                if (s.harmony) HarmonyNote(m, t + n.step * kStep, n, ChordAt(bar, n.step));
            }
            if (s.arp) ArpBar(m, t, bar);
            BassBar(m, t, bar, s.bass);
            DrumBar(m, t, PatternFor(s.drums, b + 1 == s.bars.size()));
            t += kStepsPerBar * kStep;
        }
    }
    m.ScaleToRmsDb(kMusicRmsDb, m.Rms());
    return m;
}

}  // namespace datagen
