// A whole game running on the windowless host, for the play and record tests: one per test program (the
// framework allows one application object per process), a recorded list of the sound effects
// played, a clock the test sets, keys held and released, and helpers that lay out a hand-made
// room and move the hero through it one action at a time.
// Depends on: game/myapp.h, game/play_defs.h; play_world.cpp boots it (game_boot.h).
#pragma once

#include <vector>

#include "game/myapp.h"
#include "game/play_defs.h"
#include "tests/common/keys.h"

class KoHeadlessGame;

class PlayWorld {
   public:
    // The one world of this process, created on first use inside a fresh temporary directory so
    // that the state file it writes belongs to this test program alone.
    static PlayWorld& Get();

    c_MyApp* app = nullptr;
    KoHeadlessGame* host = nullptr;

    // Sound effect numbers played since the last ClearSounds, in order.
    const std::vector<int>& Sounds() const;
    void ClearSounds();
    int CountSound(int n) const;

    void SetClock(int ms);
    void Update(int frames = 1);
    void Hold(int key);
    void Release(int key);

    // Starts a game the way the menu does, at the given clock time and difficulty.
    void NewGame(int ms, int difficulty);

    // A quiet room: every reel cell plain ground with no flags, every reel at rest on row 0, the
    // hero idle at `column` facing `facing` with 3 lives and no coins, score 0, no particles.
    void FlatRoom(int column, int facing);
    void SetCell(int c, int r, int code);
    void MarkCell(int c, int r);

    float Hero(int element) const { return app->m_Players[element]; }
    int HeroState() const { return int(app->m_Players[play::kHeroState]); }
    bool ReelsAtRest() const;

    // Presses `key` for one frame, then lets the hero finish whatever it started (walk, turn,
    // climb, reels turning) and runs the one frame in which he looks at the cell he reached.
    void Act(int key);
    // Runs frames until the hero is idle with the reels at rest, then one frame more.
    void Settle();

   private:
    PlayWorld();
};
