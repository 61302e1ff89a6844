// Opening URLs: a stand-in "xdg-open" on PATH records what it was started with and where its
// output went. Depends on host/desktop.h.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "host/desktop.h"
#include "tests/common/files.h"

namespace {

// Waits (up to a generous deadline, not a timing check) for the opener's record.
std::string WaitForRecord(const std::string& file) {
    for (int i = 0; i < 1000 && !testfs::FileExists(file + ".done"); ++i) usleep(10000);
    return testfs::ReadFile(file);
}

TEST(OpenUrl, StartsTheDesktopOpenerWithoutAShell) {
    testfs::ScratchDir dir;
    testfs::WriteFile("xdg-open",
                      "#!/bin/sh\n"
                      "printf '%s|%s|%s' \"$#\" \"$1\" \"$(readlink /proc/$$/fd/1)\" > \"$OPENED\"\n"
                      "touch \"$OPENED.done\"\n");
    chmod("xdg-open", 0755);
    std::string oldPath = getenv("PATH");
    setenv("PATH", (dir.path + ":" + oldPath).c_str(), 1);

    struct Case {
        const char* url;
        bool started;
        const char* record;  // argument count | first argument | standard output
    };
    const Case cases[] = {
        {"https://example.org/a?b=1&c=$(touch x)", true,
         "1|https://example.org/a?b=1&c=$(touch x)|/dev/null"},
        {"mailto:someone@example.org", true, "1|mailto:someone@example.org|/dev/null"},
        {"-x", false, ""},  // would be read as an option
        {"", false, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::string record = dir.path + "/opened" + std::to_string(n++);
        setenv("OPENED", record.c_str(), 1);
        EXPECT_EQ(ko_host_OpenUrl(c.url), c.started);
        if (c.started) {
            EXPECT_EQ(WaitForRecord(record), c.record);
        }
    }
    EXPECT_FALSE(testfs::FileExists("x")) << "the URL went through a shell";
    setenv("PATH", oldPath.c_str(), 1);
}

}  // namespace
