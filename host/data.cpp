// Data paths, whole-file reading, the persisted state file and the local date: the file side of
// KoGame. Depends on runtime/ (String, Array, gc_ext_malloced), host/state_file.h (the save's disk
// steps) and POSIX (access, getcwd, pread).
//
// Sections: paths - files - state file - date
#include "host/data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "host/game_host.h"
#include "host/state_file.h"

const char* const ko_host_StateFile = "./.vesperstate";
const char* const ko_host_StateTempFile = "./.vesperstate.tmp";
const char* const ko_host_DamagedStateFile = "./.vesperstate.damaged";
const char* const ko_host_DamagedStateTempFile = "./.vesperstate.damaged.tmp";

// ---------------------------------------------------------------------------------------------
// Paths
// ---------------------------------------------------------------------------------------------

namespace {
struct GameRoot {
    const char* prefix;
    const char* folder;
};
const GameRoot kGameRoots[] = {
    {"vesper://data/", "./data/"},
    {"vesper://internal/", "./internal/"},
    {"vesper://external/", "./external/"},
};
}  // namespace

String ko_host_GamePathToFilePath(String path) {
    if (!path.StartsWith("vesper:")) return path;
    for (const GameRoot& root : kGameRoots) {
        String prefix(root.prefix);
        if (path.StartsWith(prefix)) return String(root.folder) + path.Slice(prefix.Length());
    }
    return String();
}

// ---------------------------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------------------------

// Paths and modes are 16-bit text; the disk takes their UTF-8 form.
FILE* KoGame::OpenFile(String path, String mode) {
    String filePath = PathToFilePath(path);
    if (filePath.Length() == 0) return nullptr;
    return fopen(filePath.ToUtf8().c_str(), mode.ToUtf8().c_str());
}

namespace {
// A descriptor read with pread only: no offset of the descriptor's own is ever used, so a
// forked copy that reads it or leaves through exit() cannot move what the parent reads next.
class PreadFile : public KoReadFile {
   public:
    explicit PreadFile(int fd) : fd_(fd) {}
    ~PreadFile() override { close(fd_); }
    long long Size() override {
        struct stat info;
        return fstat(fd_, &info) == 0 ? static_cast<long long>(info.st_size) : -1;
    }
    long ReadAt(long long offset, void* out, long count) override {
        if (offset < 0 || count < 0) return -1;
        return static_cast<long>(pread(fd_, out, static_cast<size_t>(count), static_cast<off_t>(offset)));
    }

   private:
    int fd_;
};
}  // namespace

KoReadFile* ko_host_OpenReadFile(const char* filePath) {
    int fd = open(filePath, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return new PreadFile(fd);
}

KoReadFile* KoGame::OpenReadFile(String path) {
    String filePath = PathToFilePath(path);
    if (filePath.Length() == 0) return nullptr;
    return ko_host_OpenReadFile(filePath.ToUtf8().c_str());
}

// Reads in 4096-byte chunks until a short read, never asking for the size first, so any
// readable stream works. The caller frees the block.
unsigned char* KoGame::LoadData(String path, int* length) {
    FILE* f = OpenFile(path, "rb");
    if (!f) return nullptr;
    const size_t kChunk = 4096;
    unsigned char* data = nullptr;
    size_t total = 0;
    for (;;) {
        unsigned char* grown = static_cast<unsigned char*>(realloc(data, total + kChunk));
        if (!grown) {
            free(data);
            fclose(f);
            return nullptr;
        }
        data = grown;
        size_t n = fread(data + total, 1, kChunk, f);
        total += n;
        if (n < kChunk) break;
    }
    fclose(f);
    // Shrink to the exact size (at least one byte, so an empty file is not mistaken for none).
    unsigned char* exact = static_cast<unsigned char*>(realloc(data, total ? total : 1));
    if (exact) data = exact;
    *length = static_cast<int>(total);
    gc_ext_malloced(static_cast<int>(total));
    return data;
}

String KoGame::LoadString(String path) {
    FILE* f = OpenFile(path, "rb");
    if (!f) return String();
    String text = String::Load(f);
    fclose(f);
    return text;
}

// ---------------------------------------------------------------------------------------------
// State file
// ---------------------------------------------------------------------------------------------

std::string ko_host_EncodeStateText(const String& text) {
    std::string bytes;
    bytes.reserve(text.Length());
    for (int i = 0; i < text.Length(); ++i) {
        unsigned u = static_cast<unsigned>(text[i]);
        if (u < 0x80) {
            bytes += static_cast<char>(u);
        } else if (u < 0x800) {
            bytes += static_cast<char>(0xC0 | (u >> 6));
            bytes += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            bytes += static_cast<char>(0xE0 | (u >> 12));
            bytes += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return bytes;
}

void KoGame::SetStateFileSteps(KoStateFileSteps* steps) {
    stateSteps = steps;
}

namespace {
KoStateFileSteps& StepsOrDisk(KoStateFileSteps* steps) {
    return steps ? *steps : ko_host_DiskSteps();
}
}  // namespace

// The record is written beside the state file and renamed over it only once it is complete and
// on disk, so a crash or a full disk mid-save leaves the previous record whole.
int KoGame::SaveState(String state) {
    return ko_host_WriteStateFile(StepsOrDisk(stateSteps), ko_host_StateFile, ko_host_StateTempFile,
                                  ko_host_EncodeStateText(state));
}

bool KoGame::HasState() {
    return access(ko_host_StateFile, F_OK) == 0;
}

namespace {
// The file's bytes; false when it cannot be opened.
bool ReadBytes(const char* path, std::string* bytes) {
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, f)) > 0;) bytes->append(chunk, n);
    fclose(f);
    return true;
}

// `path` (relative to the working directory) as a full path, for a message to the player.
std::string FullPath(const char* path) {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return path;
    std::string rest = strncmp(path, "./", 2) == 0 ? path + 2 : path;
    return std::string(cwd) + (cwd[1] ? "/" : "") + rest;
}
}  // namespace

String KoGame::KeepDamagedState() {
    std::string bytes;
    if (!ReadBytes(ko_host_StateFile, &bytes) || bytes.empty()) return String();
    KoStateSaveResult kept = ko_host_WriteStateFile(StepsOrDisk(stateSteps), ko_host_DamagedStateFile,
                                                    ko_host_DamagedStateTempFile, bytes);
    // A copy whose folder could not be synced is still there to be found.
    if (kept != kStateSaved && kept != kStateNotDurable) return String();
    return String::FromUtf8(FullPath(ko_host_DamagedStateFile).c_str());
}

String KoGame::LoadState() {
    return LoadString(ko_host_StateFile);
}

// ---------------------------------------------------------------------------------------------
// Date
// ---------------------------------------------------------------------------------------------

// Fills year, month, day, hour, minute, second and milliseconds (always 0), as many as fit.
void KoGame::GetDate(Array<int> date) {
    int n = date.Length();
    if (n == 0) return;
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    const int fields[7] = {
        local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, 0};
    for (int i = 0; i < n && i < 7; ++i) date[i] = fields[i];
}
