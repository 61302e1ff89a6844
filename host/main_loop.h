// The fixed-rate main loop, apart from any window system: each pass renders one frame, waits
// until the next update is due, pumps events (suspending or resuming on focus changes) and runs
// the updates that are due, at most 4. The window and the clock are reached through
// KoLoopPlatform, so the pacing runs the same against GLFW, the browser's animation frames,
// the headless host or a test fake.
// Depends on host/game_host.h.
#pragma once

#include "host/game_host.h"

// The window and clock as the loop sees them.
class KoLoopPlatform {
   public:
    virtual ~KoLoopPlatform() = default;
    virtual bool WindowOpen() = 0;
    virtual bool WindowActive() = 0;  // has the input focus
    virtual void SwapBuffers() = 0;
    virtual double Time() = 0;  // seconds on a monotonic clock
    virtual void Sleep(double seconds) = 0;
    // Waits `seconds` for the next update to fall due; false when the platform cannot wait
    // (the browser calls one pass per animation frame and must be given control back): the
    // update then waits for a later pass.
    virtual bool WaitForUpdate(double seconds) {
        Sleep(seconds);
        return true;
    }
    virtual void PollEvents() = 0;
    virtual void WaitEvents() = 0;  // blocks until an event arrives
};

// A KoGame that keeps an update schedule and runs loop passes.
class KoPacedGame : public KoGame {
   public:
    static const int kMaxUpdatesPerPass = 4;

    // A rate change drops the schedule; the loop restarts it from the current time.
    void SetUpdateRate(int hertz) override;

    void RunPass(KoLoopPlatform& platform);
    void RunLoop(KoLoopPlatform& platform);  // passes while the window is open

    double UpdatePeriod() const { return updatePeriod; }
    bool Scheduled() const { return scheduled; }
    double NextUpdate() const { return nextUpdate; }

   protected:
    void UpdateEvents(KoLoopPlatform& platform);
    void DropSchedule() { scheduled = false; }

    double updatePeriod = 0;  // seconds between updates
    // Time the next update is due; meaningful only while scheduled (a flag rather than 0 as
    // "unscheduled", so that a clock reading of exactly 0 cannot pass for a dropped schedule).
    double nextUpdate = 0;
    bool scheduled = false;
};
