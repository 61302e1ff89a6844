// The state file's careful write: the disk steps (POSIX) and the order the save takes them in.
// Depends on: host/state_file.h, POSIX (open, write, fsync, close, rename, unlink).
#include "host/state_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int KoStateFileSteps::Create(const char* path) {
    return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

bool KoStateFileSteps::Write(int file, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(file, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool KoStateFileSteps::SyncFile(int file) {
    return fsync(file) == 0;
}

bool KoStateFileSteps::Close(int file) {
    return close(file) == 0;
}

bool KoStateFileSteps::Rename(const char* from, const char* to) {
    return rename(from, to) == 0;
}

bool KoStateFileSteps::SyncFolder(const char* folder) {
    int dir = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    bool synced = fsync(dir) == 0;
    close(dir);
    return synced;
}

void KoStateFileSteps::Remove(const char* path) {
    unlink(path);
}

KoStateFileSteps& ko_host_DiskSteps() {
    static KoStateFileSteps disk;
    return disk;
}

namespace {
// The folder that holds `path`: the part before its last "/", or the working directory.
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

KoStateSaveResult ko_host_WriteStateFile(KoStateFileSteps& steps, const char* path, const char* temp,
                                         const std::string& bytes) {
    int file = steps.Create(temp);
    if (file < 0) return kStateNotCreated;
    bool written = steps.Write(file, bytes) && steps.SyncFile(file);
    // Closed whatever happened, so a failed save holds no descriptor.
    if (!steps.Close(file)) written = false;
    if (!written || !steps.Rename(temp, path)) {
        steps.Remove(temp);
        return kStateNotWritten;
    }
    return steps.SyncFolder(FolderOf(path).c_str()) ? kStateSaved : kStateNotDurable;
}
