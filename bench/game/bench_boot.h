// Shared start-up for the game benchmarks: a scratch working directory with the generated data
// linked in, then koInit, the game object and StartGame on the given host, as the program does.
// Depends on: host/app.h, game/myapp.h, runtime (collector counters), POSIX.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "game/globals.h"
#include "game/myapp.h"
#include "host/app.h"
#include "host/game_host.h"

// Changes into a fresh directory that sees the generated data as ./data.
inline std::string BenchScratchDir() {
    char pattern[] = "/tmp/tumbletop-bench-XXXXXX";
    std::string dir = mkdtemp(pattern);
    if (symlink(TUMBLETOP_DATA, (dir + "/data").c_str()) != 0) perror("symlink data");
    if (chdir(dir.c_str()) != 0) abort();
    return dir;
}

inline c_MyApp* BenchBootGame(KoGame* host) {
    koInit(ko_game_Init);
    c_MyApp* app = new c_MyApp();
    app->m_new();
    host->StartGame();
    return app;
}

inline bool BenchHasData() {
    struct stat st;
    return stat("data/fonts/glyphic.png", &st) == 0;
}

inline double WallMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

inline double CpuMs() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}
