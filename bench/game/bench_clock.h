// Shared by the game benchmarks: whether the generated data is in place, and the wall and CPU
// clocks they measure with. Depends on: POSIX.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <ctime>

// True when ./data holds the generated data (the scratch folder links it in).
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
