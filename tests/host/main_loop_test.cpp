// The main loop's pacing and the guarded entry points, against a scripted window and clock.
// Depends on host/main_loop.h and the fakes in host_fakes.h.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/host/host_fakes.h"

namespace {

std::string Words(const std::vector<std::string>& log, bool withCollections) {
    std::string text;
    for (const std::string& word : log) {
        if (word == "gc" && !withCollections) continue;
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text;
}

class MainLoop : public ::testing::Test {
   protected:
    void SetUp() override {
        delegate = new LoggingDelegate(&log);
        game.SetDelegate(delegate);
        game.StartGame();
    }

    // One loop pass; what reached the delegate and the platform, collection steps left out.
    std::string Pass() {
        log.clear();
        game.RunPass(platform);
        return Words(log, false);
    }

    std::vector<std::string> log;
    LoggingGame game{&log};
    FakePlatform platform{&log};
    LoggingDelegate* delegate = nullptr;
};

TEST_F(MainLoop, RateZeroUpdatesOncePerFrameWithoutSleeping) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Pass(), "render swap poll update");
}

TEST_F(MainLoop, FixedRateSleepsUntilTheNextUpdateIsDue) {
    game.SetUpdateRate(60);
    EXPECT_EQ(Pass(), "render swap poll update");  // the schedule starts at the current time
    double start = platform.now;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(Pass(), "render swap sleep poll update");
        EXPECT_NEAR(platform.now, start + i / 60.0, 1e-9);
    }
}

// A pass that finds the schedule behind catches up with at most 4 updates; a backlog beyond that
// is dropped and the next pass starts a fresh schedule at the current time.
TEST_F(MainLoop, StallCatchUpIsLimited) {
    struct Case {
        double stall;
        const char* pass;
        bool stillScheduled;
    };
    const Case cases[] = {
        {0.5 / 60, "render swap sleep poll update", true},
        {2.5 / 60, "render swap poll update update", true},
        {1.0, "render swap poll update update update update", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stall);
        game.SetUpdateRate(60);
        Pass();
        Pass();
        platform.now += c.stall;
        EXPECT_EQ(Pass(), c.pass);
        EXPECT_EQ(game.Scheduled(), c.stillScheduled);
    }
    double now = platform.now;
    EXPECT_EQ(Pass(), "render swap poll update");
    EXPECT_NEAR(game.NextUpdate(), now + 1 / 60.0, 1e-9);
}

// A platform that cannot wait (the browser calls one pass per animation frame) gets its frames
// at the display's rate whatever the game's rate: a pass whose update is not due yet renders and
// pumps events only, so the game keeps its own rate rather than the display's.
TEST_F(MainLoop, PassesThatCannotWaitKeepTheGamesRate) {
    struct Case {
        int gameRate;
        int displayRate;
    };
    const Case cases[] = {{30, 60}, {60, 60}, {60, 144}, {60, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameRate);
        SCOPED_TRACE(c.displayRate);
        FrameOnlyPlatform frames(&log);
        frames.now = platform.now;
        game.SetUpdateRate(c.gameRate);
        int updates = 0;
        for (int frame = 0; frame < c.displayRate; ++frame) {
            log.clear();
            game.RunPass(frames);
            for (const std::string& word : log) updates += word == "update";
            EXPECT_EQ(std::count(log.begin(), log.end(), "sleep"), 0);
            // A frame comes at the display's rate, a hair early or late.
            frames.now += 1.0 / c.displayRate + ((frame % 2) ? 1e-4 : -1e-4);
        }
        // The updates due by the last frame: the game's rate, not the display's.
        int due = c.gameRate * (c.displayRate - 1) / c.displayRate + 1;
        EXPECT_NEAR(updates, due, 1);
        platform.now = frames.now;
    }
}

TEST_F(MainLoop, RateChangeInsideAnUpdateEndsThePass) {
    game.SetUpdateRate(60);
    Pass();
    bool changeRate = true;
    delegate->onUpdate = [&] {
        if (changeRate) game.SetUpdateRate(30);
        changeRate = false;
    };
    platform.now += 1.0;  // far behind: without the change this pass would run 4 updates
    EXPECT_EQ(Pass(), "render swap poll update");
    EXPECT_FALSE(game.Scheduled());
    double now = platform.now;
    EXPECT_EQ(Pass(), "render swap poll update");
    EXPECT_NEAR(game.NextUpdate(), now + 1 / 30.0, 1e-9);
}

TEST_F(MainLoop, FocusLossSuspendsOnceRendersGoOnAndFocusResumes) {
    game.SetUpdateRate(60);
    Pass();
    platform.active = false;
    EXPECT_EQ(Pass(), "render swap sleep poll suspend");
    EXPECT_EQ(Pass(), "render swap wait");  // blocks for events, no updates
    EXPECT_EQ(Pass(), "render swap wait");
    platform.active = true;
    double now = platform.now;
    EXPECT_EQ(Pass(), "render swap wait resume update");
    EXPECT_NEAR(game.NextUpdate(), now + 1 / 60.0, 1e-9);
    EXPECT_EQ(Pass(), "render swap sleep poll update");
}

TEST_F(MainLoop, RunsPassesWhileTheWindowIsOpen) {
    int passes = 0;
    delegate->onRender = [&] {
        if (++passes == 3) platform.open = false;
    };
    game.RunLoop(platform);
    EXPECT_EQ(passes, 3);
}

// Each entry point reaches the delegate only in the states its guard allows, and then is
// followed by exactly one collection step; a refused call does nothing at all.
TEST(GuardedEntryPoints, DeliverOnlyWhenTheGuardAllows) {
    enum State { NotStarted, Running, Suspended };
    struct Case {
        const char* name;
        void (*call)(KoGame&);
        const char* delivered[3];  // per state: what the delegate sees, "" when guarded out
    };
    const Case cases[] = {
        {"StartGame", [](KoGame& g) { g.StartGame(); }, {"start gc", "", ""}},
        {"SuspendGame", [](KoGame& g) { g.SuspendGame(); }, {"", "suspend gc", ""}},
        {"ResumeGame", [](KoGame& g) { g.ResumeGame(); }, {"", "", "resume gc"}},
        {"UpdateGame", [](KoGame& g) { g.UpdateGame(); }, {"", "update gc", ""}},
        {"RenderGame", [](KoGame& g) { g.RenderGame(); }, {"", "render gc", "render gc"}},
        {"KeyEvent",
         [](KoGame& g) { g.KeyEvent(c_KoGameEvent::KeyDown, 65); },
         {"", "key1:65 gc", "key1:65 gc"}},
        {"MouseEvent",
         [](KoGame& g) { g.MouseEvent(c_KoGameEvent::MouseDown, 0, 1, 2); },
         {"", "mouse4 gc", "mouse4 gc"}},
        {"TouchEvent",
         [](KoGame& g) { g.TouchEvent(c_KoGameEvent::TouchDown, 0, 1, 2); },
         {"", "touch7 gc", "touch7 gc"}},
        {"MotionEvent",
         [](KoGame& g) { g.MotionEvent(c_KoGameEvent::MotionAccel, 0, 1, 2, 3); },
         {"", "motion10 gc", "motion10 gc"}},
        {"DiscardGraphics", [](KoGame& g) { g.DiscardGraphics(); }, {"", "discard gc", "discard gc"}},
    };
    for (const Case& c : cases) {
        for (int state : {NotStarted, Running, Suspended}) {
            SCOPED_TRACE(std::string(c.name) + " in state " + std::to_string(state));
            std::vector<std::string> log;
            LoggingGame game(&log);
            game.SetDelegate(new LoggingDelegate(&log));
            if (state != NotStarted) game.StartGame();
            if (state == Suspended) game.SuspendGame();
            log.clear();
            c.call(game);
            EXPECT_EQ(Words(log, true), c.delivered[state]);
        }
    }
}

// A call the game makes into the host from inside an update (a window re-created by a fullscreen
// switch sends the held keys' releases) reaches the delegate at once, but its collection step
// waits for the update to return: the update still holds objects in local variables.
TEST(GuardedEntryPoints, NestedCallRunsNoStepOfItsOwn) {
    std::vector<std::string> log;
    LoggingGame game(&log);
    LoggingDelegate* delegate = new LoggingDelegate(&log);
    game.SetDelegate(delegate);
    game.StartGame();
    delegate->onUpdate = [&] { game.KeyEvent(c_KoGameEvent::KeyUp, 65); };
    delegate->onRender = [&] { game.DiscardGraphics(); };
    log.clear();
    game.UpdateGame();
    game.RenderGame();
    EXPECT_EQ(Words(log, true), "update key2:65 gc render discard gc");
}

}  // namespace
