// Fuzz target: reading the saved record, with the input as the state file's bytes. The bytes
// are decoded as the host decodes the state file and read by the game's own record reader, all
// in memory (no game, no files), so a run tries thousands of records a second. Whatever the
// bytes hold, the repaired settings pass their floors, and what was read, written again, is a
// record of 203 fields that reads back unchanged with every section loaded.
// Depends on: game/shell/record.h, runtime (String::Load), fuzz_input.h.
#include <cstdio>
#include <string>

#include "fuzz/fuzz_input.h"
#include "game/shell/record.h"

namespace {

constexpr int kRecordFields = 203;

// Every field the record covers set to `value` (badges to its lowest bit), the sound slot to 1.
record::Values Filled(int value) {
    record::Values v;
    v.settings.fill(value);
    v.settings[ids::kSetSound] = 1;
    v.badges.fill((value & 1) != 0);
    v.scores.fill(value);
    return v;
}

// The parts the reader fills: settings, badges and the best and recent lists (entries 0..59).
bool SameRead(const record::Values& a, const record::Values& b) {
    for (int i = 0; i < 60; ++i) {
        if (a.scores[i] != b.scores[i]) return false;
    }
    return a.settings == b.settings && a.badges == b.badges;
}

String Decode(const uint8_t* data, size_t size) {
    FILE* f = OpenBytes(data, size);
    if (!f) abort();
    String text = String::Load(f);
    fclose(f);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    record::Values v = Filled(0);
    record::Read(Decode(data, size), &v);
    record::Repair(&v.settings, false);
    FUZZ_CHECK(v.settings[ids::kSetPadX] >= 64 && v.settings[ids::kSetPadBottom] >= 64 &&
               v.settings[ids::kSetPadSize] >= 8 && v.settings[ids::kSetOverscan] == 1);

    String written = record::Write(v);
    int bars = 0;
    for (int i = 0; i < written.Length(); ++i) bars += written[i] == '|';
    FUZZ_CHECK(bars == kRecordFields && written[written.Length() - 1] == '|');

    record::Values again = Filled(12345);
    record::SectionReads rereads = record::Read(written, &again);
    for (record::SectionRead r : rereads) FUZZ_CHECK(r == record::kLoaded);
    FUZZ_CHECK(SameRead(again, v));
    return 0;
}
