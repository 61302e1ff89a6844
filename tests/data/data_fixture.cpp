// data_fixture.cpp: the generator runs of the data tests, each into a folder removed at exit.
// Depends on data_fixture.h, tests/common/files.h, the tt_datagen executable (TT_DATAGEN, set by
// CMake).
#include "tests/data/data_fixture.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace datatest {

std::string RunGenerator(const std::string& label) {
    std::string templ = testfs::MakeProcessScratchDir("data-" + label);
    const std::string cmd = std::string("\"") + TT_DATAGEN + "\" \"" + templ + "\" > /dev/null";
    auto t0 = std::chrono::steady_clock::now();
    int rc = std::system(cmd.c_str());
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("[ data     ] generator run '%s' took %.2f s\n", label.c_str(), s);
    return rc == 0 ? templ : "";
}

const std::string& DataDir() {
    static const std::string dir = RunGenerator("first");
    return dir;
}

}  // namespace datatest
