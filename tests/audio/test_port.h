// Test support: the smallest port that loads sound files the way the real hosts do (OpenFile,
// then the audio module's reader; music through positioned reads on a descriptor), so device
// tests run with no host and no window. Paths are plain file paths. A test can hold the music's
// reads up, as a disk waking up or a busy machine does.
// Depends on: tests/common/null_port.h, audio/sound_data.h, POSIX (pread).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "audio/sound_data.h"
#include "tests/common/null_port.h"

// A gate the music's reads wait at while it is held: the read is stalled, never failed.
class ReadGate {
   public:
    void Hold() {
        std::lock_guard<std::mutex> guard(mutex_);
        held_ = true;
    }
    void Release() {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            held_ = false;
        }
        open_.notify_all();
    }
    // Reads that found the gate held and waited at it.
    int Stalled() const { return stalled_; }
    void Pass() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (held_) ++stalled_;
        open_.wait(lock, [this] { return !held_; });
    }

   private:
    std::mutex mutex_;
    std::condition_variable open_;
    bool held_ = false;
    std::atomic<int> stalled_{0};
};

class SoundFilePort : public NullPort {
   public:
    ReadGate gate;

    FILE* OpenFile(String path, String mode) override {
        return fopen(path.ToUtf8().c_str(), mode.ToUtf8().c_str());
    }
    KoReadFile* OpenReadFile(String path) override {
        int fd = open(path.ToUtf8().c_str(), O_RDONLY | O_CLOEXEC);
        return fd < 0 ? nullptr : new PreadFile(fd, &gate);
    }
    unsigned char* LoadAudioData(String path, int* length, int* channels, int* format, int* hertz) override {
        FILE* f = OpenFile(path, "rb");
        if (!f) return nullptr;
        unsigned char* data = ko_audio_LoadAudioFile(f, path, length, channels, format, hertz);
        fclose(f);
        return data;
    }

   private:
    class PreadFile : public KoReadFile {
       public:
        PreadFile(int fd, ReadGate* gate) : fd_(fd), gate_(gate) {}
        ~PreadFile() override { close(fd_); }
        long long Size() override {
            struct stat info;
            return fstat(fd_, &info) == 0 ? info.st_size : -1;
        }
        long ReadAt(long long offset, void* out, long count) override {
            gate_->Pass();
            return static_cast<long>(pread(fd_, out, static_cast<size_t>(count), static_cast<off_t>(offset)));
        }

       private:
        int fd_;
        ReadGate* gate_;
    };
};
