// Support for the reliability tests and the soak: a scratch working directory, the game's data
// folder linked or copied (and damaged on the way), an independent checker of the saved record,
// the real game booted on the windowless host with every save checked, a random player that
// wanders through every screen, and a runner that plays a scenario in a child process (the
// framework allows one game per process).
// Depends on: tests/common (files, game start-up), host/headless.h, game/myapp.h, runtime
// (collector counters), POSIX.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "game/myapp.h"
#include "host/headless.h"
#include "tests/common/files.h"

// ================================================================ files and folders

// A fresh working directory for the duration of a scope, in memory when the machine has it so
// the game's synced saves stay cheap.
struct WorkDir : testfs::ScratchDir {
    WorkDir() : ScratchDir(testfs::Place::kMemory) {}
};

using testfs::ListFiles;
using testfs::ReadFile;
using testfs::WriteFile;

// Copies the folder `from` to `to`, passing each file's bytes through `change` (given the
// relative name) on the way.
void CopyTree(const std::string& from, const std::string& to,
              const std::function<std::string(const std::string&, const std::string&)>& change);

// ================================================================ the saved record

// The record as the game writes it: 203 plain decimal integers, each followed by "|", with the
// settings, badge and eight score-group checksums all correct. Empty when it is; otherwise what
// is wrong. Values, when given, receive the integers.
std::string RecordProblem(const std::string& text, std::vector<int>* values = nullptr);

// ================================================================ the game

// The windowless host; every save is read back from disk and checked.
class CheckedHost : public KoHeadlessGame {
   public:
    int SaveState(String state) override;
    int saves = 0;            // saves that reported success
    int failedSaves = 0;      // saves that reported failure
    int verified = 0;         // successful saves found on disk, whole and valid
    std::string lastProblem;  // the last save that was not
};

struct Game {
    CheckedHost* host = nullptr;
    c_MyApp* app = nullptr;
    int updates = 0;  // updates the game ran (none while it is suspended)

    // koInit, the application, StartGame, in the current working directory.
    void Boot();
    // One update (unless suspended) and one render, 17 ms of clock apart.
    void Frame();
    void Frames(int n);
    void Tap(int key);  // one frame down, one frame up
    // From the warning screen through the loader to the menu; false if it never got there.
    bool ToMenu();
    // Starts a game of the difficulty from the menu, as the menu does; false if play never began.
    bool StartPlay(int difficulty);
    // Plays with random input until the game is over and the menu is back (true), or `limit`
    // updates passed (false).
    bool PlayToGameOver(std::mt19937* random, int limit);
};

// Collector and process memory.
long long CollectorLiveBytes();  // after a full collection
long long ResidentBytes();

// ================================================================ the random player

// Presses random keys and clicks for whatever screen is up: menus, options, credits, play,
// pause, focus changes and the odd window switch, never a key that would end the program.
class RandomPlayer {
   public:
    explicit RandomPlayer(unsigned seed) : random(seed) {}
    // Input for the next update.
    void Act(Game* game);
    std::mt19937 random;
    int focusChanges = 0;

   private:
    void Release(Game* game);
    int held = 0;      // key held, 0 none
    int holdLeft = 0;  // frames to go
    int lastMode = 0;
};

// ================================================================ child processes

// Runs `scenario` in a forked child and returns what it reported: empty when it passed, its
// failure text otherwise, or how the child died.
std::string RunInChild(const std::function<std::string()>& scenario);
