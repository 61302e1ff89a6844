// Files and folders for tests, benchmarks and fuzz targets: scratch working directories that are
// removed again (at the end of a scope, or when the process exits), reading, writing and
// listing files. Depends on POSIX and the C++ standard library only, so every test can link it.
#pragma once

#include <string>
#include <vector>

namespace testfs {

// Where a scratch folder is made.
enum class Place {
    kTmp,     // /tmp: programs may be started from there
    kMemory,  // /dev/shm when there is one, so the game's synced saves stay cheap; else /tmp
};

// A fresh folder made the working directory for the object's life (the game keeps its record
// there and reads ./data/). With `data`, the folder sees that data folder as ./data. Afterwards
// the previous working directory comes back and the folder is removed, read-only parts too; if
// the process ends first (the game quits inside a death test), it is removed at exit.
class ScratchDir {
   public:
    explicit ScratchDir(Place place = Place::kTmp, const std::string& data = "");
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string path;

   private:
    std::string previous_;
};

// For programs that hold one game for their whole life: moves the process into a fresh folder
// (seeing `data` as ./data when given) for good, and removes the folder when the process exits.
// A forked child that exits leaves it alone. Returns the folder.
std::string EnterProcessScratchDir(const std::string& data = "", Place place = Place::kTmp);

// A fresh folder that stays until the process exits (and is removed then, as above); the
// working directory stays where it is. `label` goes into the folder's name.
std::string MakeProcessScratchDir(const std::string& label, Place place = Place::kTmp);

// Removes a folder and everything in it, read-only parts too.
void RemoveTree(const std::string& path);

// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Writes (replaces) the file; false when it fails.
bool WriteFile(const std::string& path, const std::string& bytes);
// The same for the byte vectors the audio and picture tests build their files in.
std::vector<unsigned char> ReadBytes(const std::string& path);
bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes);
bool FileExists(const std::string& path);
// Makes the folders on the way to `path` (not `path` itself).
void MakeParentFolders(const std::string& path);
// Every regular file under `dir` (following links), relative to it, sorted.
std::vector<std::string> ListFiles(const std::string& dir);

}  // namespace testfs
