// Helpers shared by the tests that drive real windows inside an X server (Xvfb): running a
// command and reading what it printed, short pauses, reading the screen back as RGB bytes, and
// starting the tumbletop binary in a throwaway folder of its own and ending it again.
// Depends on: POSIX (popen, fork, exec, waitpid), files.h (reading and writing files), ImageMagick's import
// (GrabRgb), xdotool (ServerAnswers), GoogleTest (the launch asserts). Header only: each test program includes it as it needs.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/files.h"

namespace xvfb_test {

// Runs a shell command and returns what it printed, with trailing newlines and spaces cut.
inline std::string RunAndRead(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

inline void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Reads an X window ("root" for the whole screen) of w x h pixels into `px` as RGB bytes, by
// way of `file`; false when the grab failed or came out short.
inline bool GrabRgb(const std::string& window, const std::string& file, int w, int h,
                    std::vector<unsigned char>* px) {
    std::string cmd = "import -silent -window " + window + " -depth 8 rgb:" + file + " 2>/dev/null";
    if (system(cmd.c_str()) != 0) return false;
    size_t need = static_cast<size_t>(w) * h * 3;
    *px = testfs::ReadBytes(file);
    bool whole = px->size() >= need;
    px->resize(need);
    return whole;
}

// True once the X server named by DISPLAY answers, within about ten seconds. Twice on a loaded
// machine a game started at once under xvfb-run could not open its display; the game tries only
// once, so the test first waits for a server that answers.
inline bool ServerAnswers() {
    for (int i = 0; i < 200; ++i) {
        if (system("xdotool getmouselocation >/dev/null 2>&1") == 0) return true;
        Pause(50);
    }
    return false;
}

// Makes a fresh folder from the mkdtemp `pattern` with the game's data linked in as data/ and
// an OpenAL Soft configuration holding `alsoftConf(dir)`, and starts `binary` there. The child's
// pid and the folder are handed back; call from SetUp inside ASSERT_NO_FATAL_FAILURE.
inline void LaunchGame(const char* binary, const char* data, const char* pattern,
                       const std::function<std::string(const std::string& dir)>& alsoftConf, std::string* dir,
                       pid_t* pid) {
    std::vector<char> name(pattern, pattern + std::char_traits<char>::length(pattern) + 1);
    *dir = mkdtemp(name.data());
    ASSERT_EQ(symlink(data, (*dir + "/data").c_str()), 0);
    std::string conf = *dir + "/alsoft.conf";
    ASSERT_TRUE(testfs::WriteFile(conf, alsoftConf(*dir)));
    ASSERT_TRUE(ServerAnswers()) << "the X server did not answer";
    *pid = fork();
    if (*pid == 0) {
        if (chdir(dir->c_str()) != 0) _exit(90);
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        execl(binary, "tumbletop", static_cast<char*>(nullptr));
        _exit(91);
    }
}

// Kills the game if it still runs and removes its folder.
inline void EndGame(pid_t pid, const std::string& dir) {
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    system(("rm -rf '" + dir + "'").c_str());
}

// The game's wait status once it has ended, waiting up to five seconds; 0 if it has not ended.
// What WaitStatus gives when the game has not ended: no real wait status has all bits set.
constexpr int kStillRunning = -1;

// The game's wait status once it has ended and been reaped, or kStillRunning after about
// five seconds, so a game that ignores its quit key fails the test instead of passing it.
inline int WaitStatus(pid_t pid) {
    int status = 0;
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        Pause(50);
    }
    return kStillRunning;
}

}  // namespace xvfb_test
