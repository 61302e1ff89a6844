// The soak (see soak.h). Depends on: soak.h, reliability_support.h, game/myapp.h.
#include "tests/reliability/soak.h"

#include <algorithm>

#include "tests/reliability/reliability_support.h"

namespace {

// Watches the game between updates: counts screens and events and checks the record after
// every finished game.
class Watcher {
   public:
    // Takes a first snapshot, so the first AfterUpdate compares against the state at construction.
    // A screen already showing then is not counted as entered.
    Watcher(Game* game, SoakFigures* figures) : game(game), f(figures) { Take(); }

    // Compares the app with the snapshot from the previous call and counts only changes: a mode
    // being entered, pause, options or credits turning on, and the fullscreen flag changing either
    // way. Going 0, 1, 0 counts two window switches.
    void AfterUpdate() {
        c_MyApp* app = game->app;
        if (app->m_Mode != mode) {
            if (app->m_Mode == ids::kModeBackToMenu) ++f->gameOvers;
            if (app->m_Mode == ids::kModePlay) ++f->games;
            if (app->m_Mode == ids::kModeMenu) ++f->menus;
            // A record check runs only on the step from the back-to-menu mode straight into the
            // menu, so it runs once per finished game.
            if (mode == ids::kModeBackToMenu && app->m_Mode == ids::kModeMenu) CheckRecord();
            sameScreen = 0;
        } else {
            // sameScreen restarts at 0 on every mode change, so longestScreen counts the updates
            // after the last change. For example, a mode held for five updates after switching
            // records 5.
            f->longestScreen = std::max(f->longestScreen, ++sameScreen);
        }
        if (app->m_Paused != 0 && paused == 0) ++f->pauses;
        if (app->m_OptionsOpen != 0 && options == 0) ++f->options;
        if (app->m_CreditsOpen != 0 && credits == 0) ++f->credits;
        if (app->m_Fullscreen != fullscreen) ++f->windowSwitches;
        // Must come last, because the next call compares against this update's state.
        Take();
    }

   private:
    void Take() {
        c_MyApp* app = game->app;
        mode = app->m_Mode;
        paused = app->m_Paused;
        options = app->m_OptionsOpen;
        credits = app->m_CreditsOpen;
        fullscreen = app->m_Fullscreen;
    }

    // The finished game's score is the newest of its difficulty's recent list on disk.
    void CheckRecord() {
        std::vector<int> record;
        std::string problem = RecordProblem(ReadFile(".vesperstate"), &record);
        int d = game->app->m_Difficulty;
        // The difficulty is checked before the index below is formed, and the record is read only
        // when parsing reported no problem. For d = 2 the compared element is record[57].
        if (problem.empty() && (d < 1 || d > 3)) problem = "difficulty " + std::to_string(d);
        if (problem.empty() && record[35 + 21 * (d - 1) + 1] != game->app->m_Score)
            problem = "score not saved";
        if (problem.empty()) {
            ++f->recordsVerified;
        } else if (f->problem.empty()) {
            f->problem = "after game " + std::to_string(f->gameOvers) + ": " + problem;
        }
    }

    // Neither pointer is owned. The Watcher writes its counts straight into the caller's figures.
    Game* game;
    SoakFigures* f;
    int mode = 0, paused = 0, options = 0, credits = 0, fullscreen = 0, sameScreen = 0;
};

}  // namespace

SoakFigures RunSoak(int updates, unsigned seed, FILE* progress) {
    SoakFigures f;
    Game game;
    game.Boot();
    // A failed start returns at once with every figure still zero.
    if (!game.ToMenu()) {
        f.problem = "the menu never came";
        return f;
    }
    // Warm-up: one game played to its end, so every table and picture is in use.
    std::mt19937 warmUp(seed);
    // The warm-up uses its own generator with the same seed, so the measured run's player starts
    // from a fresh sequence of its own.
    if (!game.StartPlay(2) || !game.PlayToGameOver(&warmUp, 40000)) {
        f.problem = "the warm-up game did not finish";
        return f;
    }
    // Memory baselines are taken after the warm-up and before the watcher exists, so neither the
    // warm-up's allocations nor its game count in the figures.
    f.liveStart = CollectorLiveBytes();
    f.rssStart = ResidentBytes();

    RandomPlayer player(seed);
    Watcher watcher(&game, &f);
    // Updates are counted from here, so the warm-up's updates are excluded from the run length.
    const int start = game.updates;
    int tenth = 1;
    bool middleTaken = false;
    while (game.updates - start < updates) {
        player.Act(&game);
        game.Frame();
        watcher.AfterUpdate();
        int done = game.updates - start;
        // The middle sample is taken once, at the first update that reaches half the run. With
        // updates = 7 that happens at done = 3.
        if (!middleTaken && done >= updates / 2) {
            f.liveMiddle = CollectorLiveBytes();
            f.rssMiddle = ResidentBytes();
            middleTaken = true;
        }
        // The product is widened to long long so updates * tenth cannot overflow int on long runs.
        // With 432000 updates, lines appear at 43200, 86400 and so on, at most one per loop pass.
        if (progress && done >= static_cast<long long>(updates) * tenth / 10) {
            fprintf(progress, "  %8d updates: %d game overs, live %lld bytes, resident %lld kB\n", done,
                    f.gameOvers, CollectorLiveBytes(), ResidentBytes() / 1024);
            fflush(progress);
            ++tenth;
        }
    }
    f.updates = game.updates - start;
    f.liveEnd = CollectorLiveBytes();
    f.rssEnd = ResidentBytes();
    f.saves = game.host->saves;
    f.savesVerified = game.host->verified;
    f.failedSaves = game.host->failedSaves;
    f.focusChanges = player.focusChanges;
    // Save findings are reported only when the watcher found nothing, and the host's problem text
    // takes precedence over a bare failure count.
    if (f.problem.empty() && !game.host->lastProblem.empty()) f.problem = "a save: " + game.host->lastProblem;
    if (f.problem.empty() && f.failedSaves > 0) f.problem = "a save failed";
    return f;
}

std::string SoakReport(const SoakFigures& f) {
    // The text goes into a fixed 1024-byte buffer, and snprintf cuts off anything longer.
    char text[1024];
    // Dividing by 3600 turns updates into minutes at 60 per second, so 432000 updates print as
    // 120.0. Resident sizes are divided by 1024 to give kB.
    snprintf(text, sizeof text,
             "updates run          %d (%.1f minutes of play at 60 per second)\n"
             "games / game overs   %d / %d, records verified after a game over: %d\n"
             "saves                %d, found whole on disk: %d, failed: %d\n"
             "screens              menus %d, pauses %d, options %d, credits %d, window switches %d, focus "
             "changes %d\n"
             "longest on a screen  %d updates\n"
             "collector live bytes start %lld, middle %lld, end %lld\n"
             "resident memory kB   start %lld, middle %lld, end %lld\n",
             f.updates, f.updates / 3600.0, f.games, f.gameOvers, f.recordsVerified, f.saves, f.savesVerified,
             f.failedSaves, f.menus, f.pauses, f.options, f.credits, f.windowSwitches, f.focusChanges,
             f.longestScreen, f.liveStart, f.liveMiddle, f.liveEnd, f.rssStart / 1024, f.rssMiddle / 1024,
             f.rssEnd / 1024);
    return std::string(text) + (f.problem.empty() ? "every check held\n" : "PROBLEM: " + f.problem + "\n");
}
