// Support for the reliability tests and the soak (see reliability_support.h).
// Depends on: reliability_support.h, tests/common/game_boot.h, host/app.h, runtime/gc.h, POSIX.
//
// Sections: files and folders - the saved record - the game - the random player - children
#include "tests/reliability/reliability_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>

#include "host/app.h"
#include "runtime/gc.h"
#include "tests/common/game_boot.h"
#include "tests/common/keys.h"

// ================================================================ files and folders

void CopyTree(const std::string& from, const std::string& to,
              const std::function<std::string(const std::string&, const std::string&)>& change) {
    // Each name ListFiles gives is relative to `from`. It is read there, passed through `change`
    // and written at the same relative place under `to`. The folders a nested name needs are made
    // before the write.
    for (const std::string& rel : ListFiles(from)) {
        std::string target = to + "/" + rel;
        testfs::MakeParentFolders(target);
        WriteFile(target, change(rel, ReadFile(from + "/" + rel)));
    }
}

// ================================================================ the saved record

namespace {

// A field passes only as an optional minus and then 1 to 10 digits, with no leading zero and
// within int range. "-" and "" fail the size test, "007" and "-0" fail the zero test, and
// "2147483648" has ten digits but fails the range test.
bool PlainInteger(const std::string& s, int* value) {
    size_t digits = (!s.empty() && s[0] == '-') ? 1 : 0;
    if (s.size() == digits || s.size() - digits > 10) return false;
    for (size_t i = digits; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
    }
    if (s[digits] == '0' && (s.size() > digits + 1 || digits == 1)) return false;  // no 007, no -0
    // At most ten digits fit in a long long, so stoll here cannot go out of range.
    long long v = std::stoll(s);
    if (v < -2147483648LL || v > 2147483647LL) return false;
    *value = static_cast<int>(v);
    return true;
}

}  // namespace

// Fields are the pieces ending at each '|'. Layout: 0..24 settings with checksum 25, badge words
// 26..33 with checksum 34, and eight score groups of 21 from 35. Each group holds 10 pairs and has
// its checksum at base+20, so group 7 ends at 35+21*7+20 = 202. Sums wrap in uint32 and are
// compared as int.
std::string RecordProblem(const std::string& text, std::vector<int>* values) {
    std::vector<int> v;
    size_t start = 0;
    for (size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1) {
        int value = 0;
        if (!PlainInteger(text.substr(start, bar - start), &value))
            return "field " + std::to_string(v.size()) + " is not a plain integer";
        v.push_back(value);
    }
    // For example "1|2|3" leaves "3" after the last bar and is refused.
    if (start != text.size()) return "the record does not end with a separator";
    if (v.size() != 203) return "the record has " + std::to_string(v.size()) + " fields, not 203";
    uint32_t sum = 0;
    // Slot i has weight i, so slot 0 never changes the settings checksum.
    for (int i = 0; i < 25; ++i) sum += uint32_t(i) * uint32_t(v[i]);
    if (int(sum) != v[25]) return "settings checksum";
    sum = 0;
    for (int g = 0; g < 8; ++g) sum += uint32_t(v[26 + g]);
    if (int(sum) != v[34]) return "badge checksum";
    for (int g = 0; g < 8; ++g) {
        int base = 35 + 21 * g;
        sum = 0;
        for (int j = 0; j < 10; ++j) {
            // Pair j weighs j+4 and j+g+3. In group 0, pair 0 adds 4*v[35] + 3*v[36].
            sum += uint32_t(j + 4) * uint32_t(v[base + 2 * j]) +
                   uint32_t(j + g + 3) * uint32_t(v[base + 2 * j + 1]);
        }
        if (int(sum) != v[base + 20]) return "score group " + std::to_string(g) + " checksum";
    }
    // The integers are handed out only for a record that passed every check.
    if (values) *values = v;
    return "";
}

// ================================================================ the game

int CheckedHost::SaveState(String state) {
    // A failed save is counted and never read back. A successful one is re-read from .vesperstate
    // in the working directory. lastProblem keeps its text even after later good saves.
    int result = KoHeadlessGame::SaveState(state);
    if (result != 0) {
        ++failedSaves;
        return result;
    }
    ++saves;
    std::string problem = RecordProblem(ReadFile(".vesperstate"));
    if (problem.empty()) {
        ++verified;
    } else {
        lastProblem = problem;
    }
    return result;
}

void Game::Boot() {
    host = new CheckedHost();
    app = testgame::BootGame(host);
    // One render right after boot, before any update.
    host->RunRenders(1);
}

void Game::Frame() {
    // The clock moves before the update, so each update sees 17 ms more.
    host->AdvanceMillisecs(17);
    if (!host->Suspended()) ++updates;  // away from the window the host runs no update
    host->RunUpdates(1);
    host->RunRenders(1);
}

void Game::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

// The key is down for exactly one frame, and one more frame runs after the release.
void Game::Tap(int key) {
    host->KeyDown(key);
    Frame();
    host->KeyUp(key);
    Frame();
}

// The warning screen (kModeStart) is answered with Enter. Any other screen gets a plain frame
// until the menu is up with its loading finished. With Taps of two frames, 600 tries are at most
// 1200 frames.
bool Game::ToMenu() {
    for (int i = 0; i < 600; ++i) {
        if (app->m_Mode == ids::kModeMenu && app->m_LoadStep == 0) {
            Frames(60);  // the menu slides in
            return true;
        }
        if (app->m_Mode == ids::kModeStart) {
            Tap(kKeyEnter);
        } else {
            Frame();
        }
    }
    return false;
}

bool Game::StartPlay(int difficulty) {
    // The selection is stepped toward the difficulty. With selection 0 and difficulty 2 that is
    // Right, Right, Enter. Then up to 10 frames pass through the new-game screen.
    for (int i = 0; i < 200 && app->m_Mode == ids::kModeMenu; ++i) {
        int sel = app->m_MenuSel;
        Tap(sel > difficulty ? kKeyLeft : sel < difficulty ? kKeyRight : kKeyEnter);
        Frames(4);
    }
    for (int i = 0; i < 10 && app->m_Mode == ids::kModeNewGame; ++i) Frame();
    return app->m_Mode == ids::kModePlay;
}

bool Game::PlayToGameOver(std::mt19937* random, int limit) {
    const int arrows[] = {kKeyLeft, kKeyUp, kKeyRight, kKeyDown};
    // n counts every frame, the release frame included. The menu is checked only between holds, so
    // n can pass `limit` by up to 12.
    for (int n = 0; n < limit;) {
        if (app->m_Mode == ids::kModeMenu) return true;
        int key = arrows[(*random)() % 4];
        int hold = 1 + int((*random)() % 12);
        host->KeyDown(key);
        for (int i = 0; i < hold; ++i, ++n) Frame();
        host->KeyUp(key);
        Frame();
        ++n;
    }
    return false;
}

long long CollectorLiveBytes() {
    // A full collection first, so dead objects are not counted as live.
    gc_collect_full();
    return gc_alloced;
}

long long ResidentBytes() {
    long pages = 0, resident = 0;
    FILE* f = fopen("/proc/self/statm", "r");
    if (!f) return -1;
    int got = fscanf(f, "%ld %ld", &pages, &resident);
    fclose(f);
    // The second statm field is resident pages. -1 means the file could not be read or parsed.
    return got == 2 ? static_cast<long long>(resident) * sysconf(_SC_PAGESIZE) : -1;
}

// ================================================================ the random player

void RandomPlayer::Release(Game* game) {
    // held > 0 is a key and held < 0 a mouse button. Both end up as 0.
    if (held > 0) game->host->KeyUp(held);
    if (held < 0) game->host->MouseUp(0, 0, 0);
    held = 0;
    holdLeft = 0;
}

void RandomPlayer::Act(Game* game) {
    c_MyApp* app = game->app;
    KoHeadlessGame* host = game->host;
    int mode = app->m_Mode;
    if (mode != lastMode) {
        // A new screen never sees the key of the last one (back in the menu would end the game).
        Release(game);
        lastMode = mode;
    }
    // While a hold or idle runs, its count goes down. When it reaches 0 the release happens and a
    // new action is chosen in the same call.
    if (held != 0 || holdLeft > 0) {
        if (--holdLeft <= 0) Release(game);
        if (held != 0 || holdLeft > 0) return;
    }
    // r in 0..999 picks the action: 0..1 focus loss, 2..39 idle, and from 40 on whatever the
    // screen allows.
    unsigned r = random() % 1000;
    auto press = [&](int key, int frames) {
        host->KeyDown(key);
        held = key;
        holdLeft = frames;
    };
    if (r < 2) {  // the window loses the focus for a moment
        host->SuspendGame();
        game->Frames(1 + int(random() % 5));
        host->ResumeGame();
        ++focusChanges;
        return;
    }
    if (r < 40) {  // idle
        holdLeft = 1 + int(random() % 30);
        return;
    }
    const int arrows[] = {kKeyLeft, kKeyUp, kKeyRight, kKeyDown};
    int arrow = arrows[random() % 4];
    switch (mode) {
        case ids::kModeStart:
            press(kKeyEnter, 1);
            break;
        case ids::kModePlay:
            // Only r 40..49 gets here. After game over those values, and 50..51, fall through to
            // F2.
            if (r < 50 && app->m_GameOver == 0) {
                press(kKeyEscape, 1);  // pause, or back out of the pause panel
            } else if (r < 52) {
                press(kKeyF2, 1);
            } else if (r < 120 || app->m_Paused != 0) {
                press(r % 3 == 0 ? kKeyEnter : arrow, 1 + int(random() % 3));
            } else {
                press(arrow, 1 + int(random() % 25));
            }
            break;
        case ids::kModeMenu:
            // In the menu: 40..42 F11, 43..149 a click, 150..159 O, 160..449 Enter, 450 and above
            // an arrow.
            if (r < 43) {
                press(kKeyF11, 1);
            } else if (r < 150) {
                float x = float(random() % unsigned(host->GetDeviceWidth()));
                float y = float(random() % unsigned(host->GetDeviceHeight()));
                host->MouseDown(0, x, y);
                // -1 marks the mouse as held, so Release sends a MouseUp.
                held = -1;
                holdLeft = 1 + int(random() % 3);
            } else if (r < 160) {
                press(kKeyO, 1);  // the credits
            } else {
                press(r < 450 ? kKeyEnter : arrow, 1 + int(random() % 3));
            }
            break;
        default:
            // Any other screen just waits one frame.
            holdLeft = 1;
            break;
    }
}

// ================================================================ child processes

std::string RunInChild(const std::function<std::string()>& scenario) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    // Flushed before the fork so buffered output is not printed again by the child.
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid < 0) return "no fork";
    if (pid == 0) {
        close(fds[0]);
        // The mark in front tells a finished scenario from a program that ended half-way.
        std::string failure = "=" + scenario();
        if (write(fds[1], failure.data(), failure.size()) < 0) _exit(3);
        close(fds[1]);
        fflush(stdout);
        _exit(0);
    }
    // The parent drops its own write end; otherwise the read below would never see end of file.
    close(fds[1]);
    std::string report;
    char buf[512];
    // Reads until every write end is closed, which happens when the child exits.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status))
        return report + " [the game died of signal " + std::to_string(WTERMSIG(status)) + "]";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return report + " [the game ended with status " + std::to_string(WEXITSTATUS(status)) + "]";
    }
    // An empty report or one without the mark means the child stopped inside the scenario but
    // exited 0.
    if (report.empty() || report[0] != '=') return "the program ended before the scenario did";
    return report.substr(1);
}
