// The soak: the real game on the windowless host played by the random player for a number of
// updates, through menus, options, credits, pauses, focus changes, window switches and game
// overs, with every save checked and the collector's live bytes and the resident memory taken
// at the start (after warm-up), the middle and the end.
// Depends on: reliability_support.h.
#pragma once

#include <cstdio>
#include <string>

struct SoakFigures {
    int updates = 0;
    int games = 0, gameOvers = 0, recordsVerified = 0;
    int saves = 0, savesVerified = 0, failedSaves = 0;
    int menus = 0, pauses = 0, options = 0, credits = 0, windowSwitches = 0, focusChanges = 0;
    int longestScreen = 0;  // most updates spent on one screen without a change
    long long liveStart = 0, liveMiddle = 0, liveEnd = 0;
    long long rssStart = 0, rssMiddle = 0, rssEnd = 0;
    std::string problem;  // empty when every check held
};

// Plays `updates` updates from the warning screen on, in the current working directory (which
// must hold the data folder), with the random player seeded by `seed`. Progress lines (every
// tenth of the run) go to `progress` when it is not null.
SoakFigures RunSoak(int updates, unsigned seed, FILE* progress);

// The figures as lines of text.
std::string SoakReport(const SoakFigures& f);
