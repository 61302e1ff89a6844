// The pass logic of the main loop: render, pace, pump events, run 0..4 updates.
// Depends on host/main_loop.h.
#include "host/main_loop.h"

void KoPacedGame::SetUpdateRate(int hertz) {
    KoGame::SetUpdateRate(hertz);
    if (hertz != 0) updatePeriod = 1.0 / hertz;
    DropSchedule();
}

// Losing the input focus suspends the game; regaining it resumes it with a fresh schedule.
void KoPacedGame::UpdateEvents(KoLoopPlatform& platform) {
    if (suspended) {
        platform.WaitEvents();
    } else {
        platform.PollEvents();
    }
    if (platform.WindowActive()) {
        if (suspended) {
            ResumeGame();
            DropSchedule();
        }
    } else if (!suspended) {
        SuspendGame();
        DropSchedule();
    }
}

void KoPacedGame::RunPass(KoLoopPlatform& platform) {
    RenderGame();
    platform.SwapBuffers();

    bool due = true;
    if (scheduled) {
        double wait = nextUpdate - platform.Time();
        if (wait > 0) due = platform.WaitForUpdate(wait);
    }

    UpdateEvents(platform);
    if (suspended || !due) return;

    if (updateRate == 0) {
        UpdateGame();
        return;
    }

    if (!scheduled) {
        nextUpdate = platform.Time();
        scheduled = true;
    }
    for (int i = 0; i < kMaxUpdatesPerPass; ++i) {
        UpdateGame();
        if (!scheduled) return;  // the game changed the rate
        nextUpdate += updatePeriod;
        if (nextUpdate > platform.Time()) return;
    }
    // Still behind after the catch-up limit: drop the backlog and start afresh next pass.
    DropSchedule();
}

void KoPacedGame::RunLoop(KoLoopPlatform& platform) {
    while (platform.WindowOpen()) RunPass(platform);
}
