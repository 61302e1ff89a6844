// The state file survives the program being killed mid-save: a child saves records of varying
// size in a loop and is killed with SIGKILL at a random moment, hundreds of times; after each
// kill the file holds one complete record that was saved. Depends on host/game_host.h.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "host/game_host.h"
#include "tests/common/files.h"

namespace {

// Record n: a header naming n, a body whose length and content follow from n, a trailer.
std::string MakeRecord(int n) {
    std::string record = "BEGIN " + std::to_string(n) + " ";
    int length = 10 + (n * 7919) % 30000;
    for (int i = 0; i < length; ++i) record += static_cast<char>('a' + (n + i) % 26);
    return record + " END " + std::to_string(n);
}

bool IsCompleteRecord(const std::string& bytes) {
    if (bytes.compare(0, 6, "BEGIN ") != 0) return false;
    int n = atoi(bytes.c_str() + 6);
    return n > 0 && bytes == MakeRecord(n);
}

[[noreturn]] void SaveForever(int readyPipe) {
    KoGame game;
    for (int n = 1;; ++n) {
        if (game.SaveState(String(MakeRecord(n).c_str())) != 0) _exit(3);
        if (n == 1) {
            char ready = 1;
            if (write(readyPipe, &ready, 1) != 1) _exit(4);
            close(readyPipe);
        }
    }
}

TEST(StateFileCrash, KilledMidSaveLeavesOneCompleteRecord) {
    testfs::ScratchDir dir;
    std::mt19937 random(20240607);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    const int kTrials = 300;
    int broken = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SaveForever(fds[1]);
        }
        close(fds[1]);
        char ready = 0;
        ASSERT_EQ(read(fds[0], &ready, 1), 1) << "the child's first save failed";
        close(fds[0]);
        usleep(delayMicros(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped saving by itself";
        std::string bytes = testfs::ReadFile(".vesperstate");
        if (!IsCompleteRecord(bytes)) {
            ++broken;
            ADD_FAILURE() << "trial " << trial << ": state file of " << bytes.size()
                          << " bytes is not a record";
        }
    }
    EXPECT_EQ(broken, 0);
}

}  // namespace
