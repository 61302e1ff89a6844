// Opening URLs with the desktop's opener and monotonic sleeping. Depends on POSIX
// (posix_spawnp, clock_nanosleep, waitpid).
#include "host/desktop.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

// Declared so that posix_spawnp hands the child this process's own environment.
extern char** environ;

namespace {
// Openers started earlier; finished ones are reaped at the next call so none lingers as a zombie.
std::vector<pid_t> openers;

void ReapFinishedOpeners() {
    for (size_t i = 0; i < openers.size();) {
        // waitpid gives 0 while the opener still runs; a reaped pid or -1 (no such child) both
        // drop the entry, and the last entry moves into slot i so it is checked without advancing.
        if (waitpid(openers[i], nullptr, WNOHANG) != 0) {
            openers[i] = openers.back();
            openers.pop_back();
        } else {
            ++i;
        }
    }
}
}  // namespace

bool ko_host_OpenUrl(String url) {
    ReapFinishedOpeners();
    std::string text = url.ToUtf8();
    if (text.empty() || text[0] == '-') return false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    char program[] = "xdg-open";
    // argv needs writable char*, so the string's own NUL-terminated buffer is passed.
    char* args[] = {program, &text[0], nullptr};
    pid_t pid = 0;
    int failed = posix_spawnp(&pid, program, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return false;
    openers.push_back(pid);
    return true;
}

void ko_host_SleepSeconds(double seconds) {
    // Written as !(seconds > 0) so that NaN is also refused.
    if (!(seconds > 0)) return;
    struct timespec left;
    left.tv_sec = static_cast<time_t>(std::floor(seconds));
    left.tv_nsec = static_cast<long>((seconds - std::floor(seconds)) * 1e9);
    // The fraction times 1e9 can round up to 1e9, which clock_nanosleep rejects; it is clamped
    // just below.
    if (left.tv_nsec >= 1000000000L) left.tv_nsec = 999999999L;
    // After EINTR, `left` holds the unslept remainder, so each retry sleeps only what is left.
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &left, &left) == EINTR) {
    }
}
