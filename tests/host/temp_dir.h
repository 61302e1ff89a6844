// A fresh working directory for one test (the host keeps its state file in the working
// directory), and small file helpers. Depends on POSIX only.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

class TempWorkDir {
   public:
    TempWorkDir() {
        char pattern[] = "/tmp/tumbletop-host-XXXXXX";
        path = mkdtemp(pattern);
        char* old = getcwd(nullptr, 0);
        previous = old;
        free(old);
        if (chdir(path.c_str()) != 0) abort();
    }
    ~TempWorkDir() {
        if (chdir(previous.c_str()) != 0) abort();
        std::string command = "rm -rf '" + path + "'";
        if (system(command.c_str()) != 0) abort();
    }
    std::string path;

   private:
    std::string previous;
};

inline std::string ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline bool FileExists(const std::string& file) {
    struct stat st;
    return stat(file.c_str(), &st) == 0;
}
