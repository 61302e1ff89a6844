// tt_soak: plays the real game on the windowless host for a number of updates with random
// input and prints the soak's figures; exits 1 when a check failed or the game ended the
// program by itself. Runs in a scratch folder with the generated data linked in.
//   tt_soak [UPDATES (432000: two hours at 60 per second)] [SEED]
// Depends on: soak.h, reliability_support.h.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "tests/reliability/reliability_support.h"
#include "tests/reliability/soak.h"

namespace {
bool finished = false;

// The game leaves through exit() when it decides to end; during the soak that is a finding.
void ReportEarlyEnd() {
    if (!finished) {
        printf("PROBLEM: the game ended the program before the soak was over\n");
        fflush(stdout);
        _exit(1);
    }
}
}  // namespace

int main(int argc, char** argv) {
    int updates = argc > 1 ? atoi(argv[1]) : 432000;
    unsigned seed = argc > 2 ? static_cast<unsigned>(atoi(argv[2])) : 1;
    WorkDir dir;
    if (symlink(TUMBLETOP_DATA, "data") != 0) {
        fprintf(stderr, "tt_soak: cannot link %s\n", TUMBLETOP_DATA);
        return 2;
    }
    atexit(ReportEarlyEnd);
    printf("soak: %d updates, seed %u\n", updates, seed);
    SoakFigures figures = RunSoak(updates, seed, stdout);
    finished = true;
    printf("%s", SoakReport(figures).c_str());
    return figures.problem.empty() ? 0 : 1;
}
