// Writing the state file so that a crash, a full disk or a failing disk never leaves a broken
// record: the bytes go to a temporary file beside it, which is synced, renamed over the record,
// and the folder is synced so that the rename itself lasts. Every step on the disk is one call
// of KoStateFileSteps, so a test can watch their order or make any one of them fail; the hosts
// take the real steps (ko_host_DiskSteps). Depends on POSIX (open, write, fsync, rename).
#pragma once

#include <string>

class KoStateFileSteps {
   public:
    virtual ~KoStateFileSteps() = default;
    // A new, empty file open for writing, replacing any file of that name; -1 when it cannot be
    // created.
    virtual int Create(const char* path);
    // Writes every byte; false on any shortfall.
    virtual bool Write(int file, const std::string& bytes);
    // Puts the file's content on the disk.
    virtual bool SyncFile(int file);
    virtual bool Close(int file);
    // Puts `from` in the place of `to` in one step.
    virtual bool Rename(const char* from, const char* to);
    // Puts the folder's entries (a rename into it) on the disk.
    virtual bool SyncFolder(const char* folder);
    virtual void Remove(const char* path);
};

// The steps as the disk takes them.
KoStateFileSteps& ko_host_DiskSteps();

// What a save came to (KoGame::SaveState returns it).
enum KoStateSaveResult {
    kStateSaved = 0,
    kStateNotCreated = -1,  // the temporary file could not be created: the old record stands
    kStateNotWritten = -2,  // writing, syncing or renaming failed: the old record stands
    kStateNotDurable = -3,  // the new record is in place, but the folder could not be synced
};

// Writes `bytes` as the file `path` by way of the temporary file `temp` beside it, step by step
// as described at the top. Until the rename the file at `path` is untouched, and the temporary
// file is removed after any failure.
KoStateSaveResult ko_host_WriteStateFile(KoStateFileSteps& steps, const char* path, const char* temp,
                                         const std::string& bytes);
