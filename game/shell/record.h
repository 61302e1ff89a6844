// The saved record's text form, apart from the game object: the 203 "|"-terminated integers in
// three checksummed sections, written from and read into plain values. The game saves and loads
// through these (c_MyApp::p_Save, p_Load in record.cpp), and the record's fuzz target checks
// them in memory, so both meet the same reader.
// Depends on: game/ids.h (settings slots), runtime (String).
#pragma once

#include <array>

#include "game/ids.h"
#include "runtime/strings.h"

namespace record {

constexpr int kBadges = 256;
constexpr int kScoreEntries = 150;  // best and recent ten per difficulty, and unused room

// Everything the record covers, in the game's own layout (m_Settings, m_Badges, m_HighScores).
struct Values {
    std::array<int, ids::kSettingsSlots> settings{};
    std::array<bool, kBadges> badges{};
    std::array<int, kScoreEntries> scores{};
};

// The record's sections as they are read, in the order they are stored.
enum Section {
    kSectionSettings,
    kSectionBadges,
    kSectionScores1,
    kSectionScores2,
    kSectionScores3,
    kSections
};

// What reading did to one section.
enum SectionRead {
    kSkipped,  // too few fields left for it: its values are left as they were
    kLoaded,   // its checksum held: its values are the stored ones
    kReset,    // its checksum failed: its values went back to their defaults
};

using SectionReads = std::array<SectionRead, kSections>;

// The record text of `values`.
String Write(const Values& values);

// Reads record `text` into `values` section by section (see SectionRead); the settings repairs
// are not part of reading (Repair).
SectionReads Read(const String& text, Values* values);

// The floors applied to the settings after every load; on a desktop (not `ouya`) the overscan
// slot is always 1.
void Repair(std::array<int, ids::kSettingsSlots>* settings, bool ouya);

// The line the game prints for section `s` read as `read`; empty for a skipped section.
String ReadLine(int s, SectionRead read);

}  // namespace record
