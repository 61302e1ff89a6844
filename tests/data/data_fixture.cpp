// data_fixture.cpp: the generator run and file helpers of the data tests.
// Depends on data_fixture.h, the tt_datagen executable (TT_DATAGEN, set by CMake).
#include "tests/data/data_fixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace datatest {

namespace fs = std::filesystem;

namespace {

// Removes the temporary folders when the test program ends.
struct TempDirs {
    std::vector<std::string> dirs;
    ~TempDirs() {
        std::error_code ec;
        for (auto& d : dirs) fs::remove_all(d, ec);
    }
};

TempDirs& Temps() {
    static TempDirs temps;
    return temps;
}

}  // namespace

std::string RunGenerator(const std::string& label) {
    std::string templ = (fs::temp_directory_path() / ("tt_data_" + label + "_XXXXXX")).string();
    if (!mkdtemp(templ.data())) return "";
    Temps().dirs.push_back(templ);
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

std::vector<std::string> ListFiles(const std::string& dir) {
    std::vector<std::string> out;
    if (dir.empty() || !fs::is_directory(dir)) return out;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), dir).string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace datatest
