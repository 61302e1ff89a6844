// Files and folders for tests (see files.h).
// Depends on: files.h, POSIX (mkdtemp, chdir, opendir, stat), the C++ standard library.
//
// Sections: scratch folders - files
#include "tests/common/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace testfs {

// ================================================================ scratch folders

namespace {

namespace fs = std::filesystem;

std::string BaseFolder(Place place) {
    struct stat st;
    bool memory = place == Place::kMemory && stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode);
    return memory ? "/dev/shm" : "/tmp";
}

std::string MakeFolder(Place place, const std::string& label) {
    std::string pattern = BaseFolder(place) + "/tumbletop-" + label + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) abort();
    return name.data();
}

// Makes a fresh folder, links `data` into it as ./data when given, and changes into it.
std::string MakeAndEnter(Place place, const std::string& data) {
    std::string path = MakeFolder(place, "test");
    if (!data.empty() && symlink(data.c_str(), (path + "/data").c_str()) != 0) perror("symlink data");
    if (chdir(path.c_str()) != 0) abort();
    return path;
}

std::string CurrentFolder() {
    char* here = getcwd(nullptr, 0);
    std::string path = here ? here : "/";
    free(here);
    return path;
}

// Folders to remove at exit, each by the process that made it: a forked child that ends with
// exit() leaves its parent's alone.
struct Owned {
    std::string path;
    pid_t owner;
};

std::vector<Owned>& Folders() {
    static std::vector<Owned>* folders = new std::vector<Owned>();
    return *folders;
}

void RemoveProcessFolders();

// Lists a folder for removal at exit.
void RemoveAtExit(const std::string& path) {
    static bool registered = false;
    if (!registered) registered = atexit(RemoveProcessFolders) == 0;
    Folders().push_back({path, getpid()});
}

void RemoveProcessFolders() {
    if (chdir("/") != 0) return;
    for (const Owned& folder : Folders()) {
        if (folder.owner == getpid()) RemoveTree(folder.path);
    }
}

}  // namespace

ScratchDir::ScratchDir(Place place, const std::string& data) : previous_(CurrentFolder()) {
    path = MakeAndEnter(place, data);
    RemoveAtExit(path);  // should the game end the process first (a death test's child)
}

ScratchDir::~ScratchDir() {
    std::vector<Owned>& listed = Folders();
    listed.erase(
        std::remove_if(listed.begin(), listed.end(), [this](const Owned& f) { return f.path == path; }),
        listed.end());
    if (chdir(previous_.c_str()) != 0 && chdir("/") != 0) return;
    RemoveTree(path);
}

std::string EnterProcessScratchDir(const std::string& data, Place place) {
    std::string path = MakeAndEnter(place, data);
    RemoveAtExit(path);
    return path;
}

std::string MakeProcessScratchDir(const std::string& label, Place place) {
    std::string path = MakeFolder(place, label);
    RemoveAtExit(path);
    return path;
}

void RemoveTree(const std::string& path) {
    // A folder a test made read-only keeps its files unless it is writable again first; links
    // (the data folder) are removed, never followed.
    std::error_code ignored;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ignored),
         end;
         it != end; it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) fprintf(stderr, "could not remove %s: %s\n", path.c_str(), ec.message().c_str());
}

// ================================================================ files

std::string ReadFile(const std::string& path) {
    std::string bytes;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return bytes;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    fclose(f);
    return bytes;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::string bytes = ReadFile(path);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    return WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

void MakeParentFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0755);
    }
}

namespace {
void ListUnder(const std::string& root, const std::string& rel, std::vector<std::string>* out) {
    DIR* d = opendir((root + "/" + rel).c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string sub = rel.empty() ? name : rel + "/" + name;
        struct stat st;
        if (stat((root + "/" + sub).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            ListUnder(root, sub, out);
        } else if (S_ISREG(st.st_mode)) {
            out->push_back(sub);
        }
    }
    closedir(d);
}
}  // namespace

std::vector<std::string> ListFiles(const std::string& dir) {
    std::vector<std::string> files;
    ListUnder(dir, "", &files);
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace testfs
