// The audio device on OpenAL Soft: channel bookkeeping, lazily created sources, playing and
// pausing, Suspend/Resume, music streamed on the last channel and the deferred deletion of
// buffers. When no device or context can be had the game runs on silently: every OpenAL call
// below is then a harmless no-op and every query reads "stopped".
//
// Music streams from its file: a few buffers of a quarter second each stay queued on the music
// channel's source, and each pass of the stream (Pump) decodes the next piece into each buffer
// the source has finished. On the desktop a thread of the stream's own makes the passes, rather
// than the main loop, because the main loop stalls (a loader stage, a window re-created for
// fullscreen, a saved record, a frame the machine is slow to draw) and every stall longer than
// the queue would be heard as a gap, and because decoding on the main thread would add to the
// frame time it must keep. A port whose platform has no threads makes the passes from its frame
// instead (PumpMusic). The pumping side touches no collected object and no String: only its
// decoder, its buffers and the source, and those last two under the one lock that every OpenAL
// call of this file is made under (at exit, the threads are stopped before the devices are
// closed). It never holds that lock while it decodes.
// Depends on: audio/audio_device.h, audio/sound_data.h (music decoders), port/port.h (the port
// opens and decodes files), runtime, OpenAL Soft.
//
// Sections: helpers, samples, the music stream, construction and marking, loading, channels,
// music, teardown.
#include "audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "audio/sound_data.h"

// ============================================================================ helpers
namespace {

// Buffers of discarded samples, deleted once no source plays them any more.
std::vector<ALuint>& DiscardedBuffers() {
    static std::vector<ALuint> list;
    return list;
}

// Devices and contexts opened and not yet closed. Whatever is left at exit is closed then:
// OpenAL Soft otherwise complains that a device was not closed, and a capturing backend never
// finishes its file.
struct OpenOutput {
    ALCdevice* device;
    ALCcontext* context;
    pid_t owner;  // the process that opened it; a forked copy has none of its mixing threads
};
std::vector<OpenOutput>& OpenOutputs() {
    static std::vector<OpenOutput>* list = new std::vector<OpenOutput>;  // outlives every exit handler
    return *list;
}

void CloseOutput(ALCdevice* device, ALCcontext* context) {
    if (context) {
        if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
}

void CloseOutputsAtExit() {
    std::vector<OpenOutput>& list = OpenOutputs();
    while (!list.empty()) {
        OpenOutput out = list.back();
        list.pop_back();
        if (out.owner == getpid()) CloseOutput(out.device, out.context);
    }
}

void TrackOutput(ALCdevice* device, ALCcontext* context) {
    static bool registered = false;
    if (!registered) registered = std::atexit(CloseOutputsAtExit) == 0;
    OpenOutputs().push_back(OpenOutput{device, context, getpid()});
}

// False in a forked copy of the process that opened `device`: the copy has none of its mixing
// threads, and closing it there would wait for them and write to the parent's output.
bool OutputOwnedHere(ALCdevice* device) {
    for (const OpenOutput& out : OpenOutputs()) {
        if (out.device == device) return out.owner == getpid();
    }
    return true;
}

void ForgetOutput(ALCdevice* device) {
    std::vector<OpenOutput>& list = OpenOutputs();
    auto found = std::find_if(list.begin(), list.end(),
                              [device](const OpenOutput& out) { return out.device == device; });
    if (found != list.end()) list.erase(found);
}

// Bumped whenever a device is closed: buffer names from an older device mean nothing now and
// must never be deleted on a newer one.
int deviceGeneration = 0;

struct AlFormatRule {
    int bytesPerSample;
    int channels;
    ALenum alFormat;
};

const AlFormatRule kAlFormats[] = {
    {1, 1, AL_FORMAT_MONO8},
    {1, 2, AL_FORMAT_STEREO8},
    {2, 1, AL_FORMAT_MONO16},
    {2, 2, AL_FORMAT_STEREO16},
};

// 0 for any other combination, which OpenAL rejects.
ALenum AlFormatFor(int bytesPerSample, int channels) {
    for (const AlFormatRule& rule : kAlFormats) {
        if (rule.bytesPerSample == bytesPerSample && rule.channels == channels) return rule.alFormat;
    }
    return 0;
}

bool ValidChannel(int channel) {
    return channel >= 0 && channel < kAudioChannels;
}

// AL_STOPPED for source 0 and when there is no context.
ALint SourceState(ALuint source) {
    ALint state = AL_STOPPED;
    if (source) alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// The port opens and decodes sound files; with no port there is nothing to load.
unsigned char* AskPortForAudioData(KoPort* port, String path, int* length, int* channels, int* format,
                                   int* hertz) {
    if (!port) return nullptr;
    return port->LoadAudioData(path, length, channels, format, hertz);
}

std::unique_ptr<MusicDecoder> OpenMusicFile(KoPort* port, String path) {
    if (!port) return nullptr;
    return OpenMusicDecoder(std::unique_ptr<KoReadFile>(port->OpenReadFile(path)), path);
}

// Every OpenAL call of this file is made under this lock: the music stream's thread queues
// buffers while the game plays effects, and OpenAL's error state is one for both.
// A process forked while the stream's thread held the lock would find it held forever: the
// fork waits until the lock is free, the parent then lets go of it, and the child starts with
// a new one (it cannot let go of the old: the lock knows its holder by a thread id that the
// child's only thread no longer has).
std::recursive_mutex* NewAlLock() {
    static std::recursive_mutex* lock = new std::recursive_mutex;  // outlives every exit handler
    pthread_atfork([] { lock->lock(); }, [] { lock->unlock(); }, [] { new (lock) std::recursive_mutex; });
    return lock;
}
std::recursive_mutex& AlLock() {
    static std::recursive_mutex* lock = NewAlLock();
    return *lock;
}
using AlGuard = std::lock_guard<std::recursive_mutex>;

}  // namespace

// ============================================================================ samples
gxtkSample::gxtkSample() : buffer(0), generation(deviceGeneration) {}

gxtkSample::gxtkSample(unsigned int name) : buffer(name), generation(deviceGeneration) {}

gxtkSample::~gxtkSample() {
    koPrint("Discarding sample");
    Discard();
}

void gxtkSample::SetBuffer(unsigned int name) {
    buffer = name;
    generation = deviceGeneration;
}

int gxtkSample::Discard() {
    if (buffer) {
        if (generation == deviceGeneration) DiscardedBuffers().push_back(buffer);
        buffer = 0;
    }
    return 0;
}

// ============================================================================ the music stream
namespace {

constexpr int kMusicBuffers = 4;
constexpr int kPiecesPerSecond = 4;  // a quarter second per buffer
// How often the thread looks for finished buffers when nothing wakes it: a small fraction of
// one buffer's length.
constexpr auto kStreamPoll = std::chrono::milliseconds(40);
// How long the process's exit waits for a stream's thread to see that it must stop.
constexpr auto kExitWait = std::chrono::milliseconds(500);
// The stream's thread by name, as a profiler or a test finds it among the process's threads.
// Naming a thread is a GNU extension; a C library without it (the browser's, where the stream
// has no thread anyway) leaves it unnamed.
#ifdef __GLIBC__
constexpr const char* kMusicThreadName = "tt-music";
#endif

}  // namespace

// One track streaming on the music channel's source. Made, started and ended by the device on
// the main thread. In between it is kept going by Pump, one pass at a time: on a thread of the
// stream's own, or, where the platform has no threads, from the game's frame; only the pumping
// side reads the decoder. Every field below the lock line is read and written under AlLock().
class MusicStream {
   public:
    MusicStream(ALCdevice* device, ALuint source, std::unique_ptr<MusicDecoder> decoder, bool loop,
                std::string name)
        : name_(std::move(name)),
          device_(device),
          source_(source),
          decoder_(std::move(decoder)),
          loop_(loop) {
        format_ = AlFormatFor(decoder_->format, decoder_->channels);
        pieceFrames_ = std::max(1, decoder_->hertz / kPiecesPerSecond);
        piece_.resize(static_cast<size_t>(pieceFrames_) * decoder_->channels * decoder_->format);
    }

    // Decodes and queues the first piece and starts the source (unless the game is suspended),
    // then, with `threaded`, the thread that pumps the stream; false when the track fails before
    // its first sound. Called under the lock.
    bool Start(bool suspended, bool threaded) {
        ALuint names[kMusicBuffers] = {};
        alGenBuffers(kMusicBuffers, names);
        for (ALuint name : names) {
            if (name) all_.push_back(name);
        }
        free_ = all_;
        if (free_.empty()) return false;
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alSourcei(source_, AL_LOOPING, AL_FALSE);  // the stream loops, not the source
        int frames = Decode();
        if (frames <= 0) return false;
        QueueNext(frames);
        suspended_ = suspended;
        KeepPlaying();
        owner_ = getpid();
        if (threaded) {
            thread_.reset(new std::thread([this] { Run(); }));
            Remember(this);
        }
        return true;
    }

    // One pass of keeping the music going: the buffers the source has finished come off its
    // queue, the next pieces are decoded into them and queued, and a source that ran dry (the
    // pieces came too late, or it was stopped behind the game's back) plays on from a fresh
    // queue, at the piece the decoder has reached. Never waits for anything, and decodes at most
    // one queue's worth, so a pass is bounded whatever state the source is in. Returns false once
    // the track is over: played to its end, failed, or its output device gone. Takes the lock
    // itself and lets go of it while it decodes; never made by two sides at once.
    bool Pump() {
        std::unique_lock<std::recursive_mutex> lock(AlLock());
        if (quit_ || EndIfDeviceLost()) return false;
        Reclaim();
        for (int pieces = 0; pieces < kMusicBuffers && !free_.empty() && !ended_; ++pieces) {
            lock.unlock();
            int frames = Decode();  // the decoder is the pumping side's alone
            lock.lock();
            if (quit_) return false;
            if (frames > 0) QueueNext(frames);
            Note();
        }
        KeepPlaying();
        return !Finished();
    }

    // Ends the thread; never under the lock, which the thread needs to finish. A forked copy of
    // the process has none of the parent's threads: it leaves the thread's objects as they are
    // (waking or joining them would wait forever on a thread that is not there).
    void Halt() {
        if (Foreign()) return;
        {
            AlGuard guard(AlLock());  // so that a thread about to sleep cannot miss the news
            quit_ = true;
        }
        wake_.notify_all();
        if (!thread_) return;
        thread_->join();
        thread_.reset();
    }

    // In a forked copy of the process, which has none of the parent's threads (neither this
    // stream's nor OpenAL's mixer), the stream is left alone.
    bool Foreign() const { return thread_ && owner_ != getpid(); }
    bool Threaded() const { return thread_ != nullptr; }

    // A forked copy lets go of the parent's stream without ending it: no call on its thread,
    // its buffers or its source, and no destructor (the copy's memory goes with the copy).
    void Abandon() {
        AlGuard guard(AlLock());
        Forget(this);
    }

    // Stops the thread, then the source, and deletes the buffers. Never under the lock.
    ~MusicStream() {
        Halt();
        AlGuard guard(AlLock());
        Forget(this);
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);  // lets go of every queued buffer
        for (ALuint name : all_) alDeleteBuffers(1, &name);
    }

    // Under the lock. A change the source can follow at once is made here (a source to start
    // again when the game resumes); the rest is left to the next pass.
    void SetPlaying(bool playing) {
        if (playing_ == playing) return;
        playing_ = playing;
        Follow();
    }
    void SetSuspended(bool suspended) {
        if (suspended_ == suspended) return;
        suspended_ = suspended;
        Follow();
    }
    // Wakes the thread for a pass now rather than at its next look.
    void Wake() {
        if (thread_ && !Foreign()) wake_.notify_all();
    }
    // Under the lock. Over: played to its end (a track that does not loop), failed, or cut off
    // with its output device; nothing more of it will be heard. A source stopped by a stall or
    // behind the game's back is not over while the track has pieces left to decode: the next
    // pass starts it again.
    bool Finished() const {
        ALint state = SourceState(source_);
        if (state == AL_STOPPED && !Connected()) return true;
        return ended_ && (state == AL_STOPPED || Queued() == 0);
    }
    // The failure is told once, by the main thread: true the first time it is asked after it.
    bool TakeFailure() {
        if (!failed_ || told_) return false;
        told_ = true;
        return true;
    }
    const std::string& Name() const { return name_; }
    int Buffers() const { return static_cast<int>(all_.size()); }
    bool ThreadRunning() const { return thread_ && !quit_; }

   private:
    // Streams with a running thread. The game leaves through exit() from wherever it is; the
    // threads are ended first, before OpenAL and the rest of the process are torn down under
    // them.
    static std::vector<MusicStream*>& Live() {
        static std::vector<MusicStream*>* live = new std::vector<MusicStream*>;  // outlives exit handlers
        return *live;
    }
    // At exit the lock may be held where the game stopped (a fault signal ends the process
    // from wherever it struck), so the threads are told without it and waited for a moment:
    // once quit_ is seen a thread makes no more OpenAL calls. One that does not finish in time
    // (or the thread calling exit itself) is left to the end of the process. A forked copy
    // leaves the parent's streams alone.
    static void HaltAllAtExit() {
        for (MusicStream* stream : Live()) {
            if (stream->Foreign()) continue;
            stream->quit_ = true;
            stream->wake_.notify_all();
        }
        auto deadline = std::chrono::steady_clock::now() + kExitWait;
        for (MusicStream* stream : Live()) {
            if (!stream->thread_ || stream->Foreign()) continue;
            if (stream->thread_->get_id() != std::this_thread::get_id()) {
                while (!stream->done_ && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            stream->thread_.release()->detach();
        }
    }
    static void Remember(MusicStream* stream) {
        static bool registered = false;
        if (!registered) registered = std::atexit(HaltAllAtExit) == 0;
        Live().push_back(stream);
    }
    static void Forget(MusicStream* stream) {
        std::vector<MusicStream*>& live = Live();
        live.erase(std::remove(live.begin(), live.end(), stream), live.end());
    }

    // The thread: a pass, then sleep until the next look or until the game wakes it. Every
    // pass ends in a sleep, whatever the source does.
    void Run() {
#ifdef __GLIBC__
        pthread_setname_np(pthread_self(), kMusicThreadName);
#endif
        while (!quit_) {
            Pump();
            std::unique_lock<std::recursive_mutex> lock(AlLock());
            if (quit_) break;
            wake_.wait_for(lock, kStreamPoll);
        }
        done_ = true;
    }

    // The next piece into piece_; a looping track runs on into its start within one piece, so
    // the loop point falls inside a buffer like any other sample. Sets what it found in
    // decodeEnded_ and decodeFailed_, which Note() passes on under the lock. Returns the frames
    // decoded.
    int Decode() {
        const int frameBytes = decoder_->channels * decoder_->format;
        int frames = 0;
        bool sinceRewind = true;  // a rewound track that gives nothing is empty: no endless loop
        while (frames < pieceFrames_) {
            int got = decoder_->Read(piece_.data() + static_cast<size_t>(frames) * frameBytes,
                                     pieceFrames_ - frames);
            if (got > 0) {
                frames += got;
                sinceRewind = true;
            } else if (got == 0 && loop_ && sinceRewind && decoder_->Rewind()) {
                sinceRewind = false;
            } else {
                decodeFailed_ = got < 0 || (got == 0 && loop_ && sinceRewind);
                decodeEnded_ = true;
                break;
            }
        }
        return frames;
    }

    // Under the lock: queues piece_ in a free buffer, behind what the source still has to play.
    void QueueNext(int frames) {
        Revive();
        ALuint buffer = free_.back();
        free_.pop_back();
        alBufferData(
            buffer, format_, piece_.data(),
            static_cast<ALsizei>(static_cast<size_t>(frames) * decoder_->channels * decoder_->format),
            decoder_->hertz);
        alSourceQueueBuffers(source_, 1, &buffer);
    }

    void Note() {
        if (decodeEnded_) ended_ = true;
        if (decodeFailed_) failed_ = true;
    }

    // Under the lock: finished buffers come off the queue and are free again.
    void Reclaim() {
        Note();
        Unqueue();
        Revive();
    }

    void Unqueue() {
        ALint done = 0;
        alGetSourcei(source_, AL_BUFFERS_PROCESSED, &done);
        for (ALint i = 0; i < done; ++i) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source_, 1, &buffer);
            if (buffer) free_.push_back(buffer);
        }
    }

    // Under the lock: a stopped source counts every buffer on its queue as finished, played or
    // not, and counts a buffer queued after the stop as finished at once, so a stream that only
    // refilled it would decode and take back its pieces without end, never heard. Its queue is
    // taken off whole and the source rewound: a rewound source plays what is queued next.
    void Revive() {
        if (SourceState(source_) != AL_STOPPED) return;
        Unqueue();
        if (Queued() == 0) alSourceRewind(source_);
    }

    ALint Queued() const {
        ALint queued = 0;
        alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
        return queued;
    }

    // Under the lock: a source that is neither playing nor held by the game starts (again) once
    // something is queued on it.
    void KeepPlaying() {
        if (!playing_ || suspended_) return;
        ALint state = SourceState(source_);
        if (state == AL_PLAYING || state == AL_PAUSED || Queued() == 0) return;
        alSourcePlay(source_);
    }

    // Under the lock: what a change of the game's wishes does to the source now.
    void Follow() {
        if (!EndIfDeviceLost()) {
            Reclaim();
            KeepPlaying();
        }
        Wake();
    }

    // Under the lock: an output device that went away has stopped the source for good; the
    // track ends, its queue given back.
    bool EndIfDeviceLost() {
        if (SourceState(source_) != AL_STOPPED || Connected()) return false;
        Unqueue();
        ended_ = true;
        return true;
    }

    bool Connected() const {
        if (!device_ || !alcIsExtensionPresent(device_, "ALC_EXT_disconnect")) return true;
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(device_, alcGetEnumValue(device_, "ALC_CONNECTED"), 1, &connected);
        return connected != ALC_FALSE;
    }

    const std::string name_;  // the track's path, for the one line about a failure
    ALCdevice* const device_;
    const ALuint source_;
    std::unique_ptr<MusicDecoder> decoder_;
    const bool loop_;
    ALenum format_ = 0;
    int pieceFrames_ = 0;
    std::vector<unsigned char> piece_;                 // the piece being decoded (the pumping side's)
    bool decodeEnded_ = false, decodeFailed_ = false;  // what Decode found, until Note() passes it on
    std::unique_ptr<std::thread> thread_;              // held by pointer: a forked copy must never end it
    pid_t owner_ = 0;                                  // the process that started the thread
    std::condition_variable_any wake_;
    // ---- under the lock
    std::vector<ALuint> all_, free_;
    bool playing_ = true, suspended_ = false;
    bool ended_ = false, failed_ = false, told_ = false;
    // ---- also read and written without the lock (the thread's end)
    std::atomic<bool> quit_{false}, done_{false};
};

// ============================================================================ construction and marking
gxtkAudio* gxtkAudio::audio = nullptr;

gxtkAudio::gxtkAudio(KoPort* port)
    : alcDevice(nullptr), alcContext(nullptr), port(port), musicThread(!port || port->MusicNeedsThread()) {
    AlGuard guard(AlLock());
    audio = this;
    for (gxtkChannel& chan : channels) chan = gxtkChannel{0, nullptr, 0, kChannelStopped};
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        koPrint("OpenAl error: alcOpenDevice failed");
    } else {
        alcDevice = device;
        ALCcontext* context = alcCreateContext(device, nullptr);
        if (!context) {
            koPrint("OpenAl error: alcCreateContext failed");
        } else {
            alcContext = context;
            if (!alcMakeContextCurrent(context)) koPrint("OpenAl error: alcMakeContextCurrent failed");
        }
        TrackOutput(device, static_cast<ALCcontext*>(alcContext));
    }
    // Positions give a direction only: a panned sound is as loud as a centred one.
    alDistanceModel(AL_NONE);
    ChannelSource(kMusicChannel);
}

// A device the collector lets go of takes its music stream's thread with it.
gxtkAudio::~gxtkAudio() {
    EndMusicStream();
}

// A sample stays alive while it sounds, even when the game has let go of it. The music channel
// holds a sample played there until StopMusic lets go of it, whatever its source does meanwhile:
// OpenAL stops every source behind the game's back when the output device goes away. (A streamed
// track holds no sample at all: its buffers are its stream's.) An effect channel found silent
// lets go of its sample here, so it never keeps a pointer the collector may free.
void gxtkAudio::mark() {
    Object::mark();
    AlGuard guard(AlLock());
    for (int i = 0; i < kAudioChannels; ++i) {
        gxtkChannel& chan = channels[i];
        if (!chan.sample) continue;
        bool sounding = chan.state != kChannelStopped && SourceState(chan.source) != AL_STOPPED;
        if (sounding || i == kMusicChannel) {
            gc_mark_q(chan.sample);
        } else {
            chan.sample = nullptr;
        }
    }
}

// ============================================================================ loading
gxtkSample* gxtkAudio::LoadSample(String path) {
    FlushDiscarded();
    gxtkSample* sample = new gxtkSample();
    if (!LoadSample__UNSAFE__(sample, path)) return nullptr;
    return sample;
}

bool gxtkAudio::LoadSample__UNSAFE__(gxtkSample* sample, String path) {
    int length = 0, channelCount = 0, format = 0, hertz = 0;
    unsigned char* data = AskPortForAudioData(port, path, &length, &channelCount, &format, &hertz);
    if (!data) return false;
    AlGuard guard(AlLock());
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (buffer)
        alBufferData(buffer, AlFormatFor(format, channelCount), data, length * channelCount * format, hertz);
    free(data);
    sample->SetBuffer(buffer);
    return true;
}

// Deletes the listed buffers that no source holds any more; every stopped source lets go of its
// buffer first, also on a channel already known to be stopped, so a stopped track's buffer does
// not wait for that channel's next sound. The rest wait for the next flush. The music channel's
// source is the stream's while one plays: a source that ran dry still holds buffers that are
// about to be refilled.
void gxtkAudio::FlushDiscarded() {
    AlGuard guard(AlLock());
    std::vector<ALuint>& list = DiscardedBuffers();
    if (list.empty()) return;
    for (int i = 0; i < kAudioChannels; ++i) {
        gxtkChannel& chan = channels[i];
        if (i == kMusicChannel && music) continue;
        if (chan.source && SourceState(chan.source) == AL_STOPPED) alSourcei(chan.source, AL_BUFFER, 0);
    }
    std::vector<ALuint> waiting;
    for (ALuint buffer : list) {
        alGetError();
        alDeleteBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR && alIsBuffer(buffer)) waiting.push_back(buffer);
    }
    list.swap(waiting);
}

int gxtkAudio::PendingBufferDeletes() {
    return static_cast<int>(DiscardedBuffers().size());
}

// ============================================================================ channels
bool gxtkAudio::SourceStopped(unsigned int source) const {
    AlGuard guard(AlLock());
    return SourceState(source) == AL_STOPPED;
}

// The channel's source, made on first use. When OpenAL has no more sources, the first effect
// channel that has one and is stopped gives it up; 0 when none can.
unsigned int gxtkAudio::ChannelSource(int channel) {
    AlGuard guard(AlLock());
    gxtkChannel& chan = channels[channel];
    if (chan.source) return chan.source;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() == AL_NO_ERROR && source) {
        chan.source = source;
    } else {
        chan.source = TakeStoppedSource();
    }
    return chan.source;
}

unsigned int gxtkAudio::TakeStoppedSource() {
    for (int i = 0; i < kEffectChannels; ++i) {
        if (channels[i].source && ChannelState(i) == kChannelStopped) {
            unsigned int source = channels[i].source;
            channels[i].source = 0;
            return source;
        }
    }
    return 0;
}

// A sample played on the music channel ends the track streaming there first.
int gxtkAudio::PlaySample(gxtkSample* sample, int channel, int flags) {
    if (!ValidChannel(channel) || !sample) return -1;
    if (channel == kMusicChannel) StopMusic();
    FlushDiscarded();
    AlGuard guard(AlLock());
    ALuint source = ChannelSource(channel);
    if (!source) return -1;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(sample->buffer));
    alSourcei(source, AL_LOOPING, flags ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
    gxtkChannel& chan = channels[channel];
    gc_assign(chan.sample, sample);
    chan.flags = flags;
    chan.state = kChannelPlaying;
    return 0;
}

int gxtkAudio::StopChannel(int channel) {
    if (!ValidChannel(channel)) return 0;
    if (channel == kMusicChannel && music) return StopMusic();
    AlGuard guard(AlLock());
    gxtkChannel& chan = channels[channel];
    if (chan.state != kChannelStopped) {
        alSourceStop(chan.source);
        chan.state = kChannelStopped;
    }
    return 0;
}

int gxtkAudio::PauseChannel(int channel) {
    if (!ValidChannel(channel)) return 0;
    AlGuard guard(AlLock());
    gxtkChannel& chan = channels[channel];
    if (chan.state == kChannelPlaying) {
        if (ChannelState(channel) == kChannelStopped) return 0;
        alSourcePause(chan.source);
        chan.state = kChannelPaused;
        if (channel == kMusicChannel && music) music->SetPlaying(false);
    }
    return 0;
}

int gxtkAudio::ResumeChannel(int channel) {
    if (!ValidChannel(channel)) return 0;
    AlGuard guard(AlLock());
    gxtkChannel& chan = channels[channel];
    if (chan.state == kChannelPaused) {
        // A streamed track's source that ran dry as it was paused is left to its stream, which
        // takes the finished buffers off first.
        bool streamed = channel == kMusicChannel && music;
        if (!streamed || SourceState(chan.source) == AL_PAUSED) alSourcePlay(chan.source);
        chan.state = kChannelPlaying;
        if (streamed) music->SetPlaying(true);
    }
    return 0;
}

// A finished one-shot sound is noticed here, lazily. A streamed track is over when its stream
// says so: its source also stops for a moment whenever it runs dry.
int gxtkAudio::ChannelState(int channel) {
    if (!ValidChannel(channel)) return kChannelStopped;
    AlGuard guard(AlLock());
    gxtkChannel& chan = channels[channel];
    if (chan.state == kChannelPlaying) {
        bool over =
            (channel == kMusicChannel && music) ? music->Finished() : SourceState(chan.source) == AL_STOPPED;
        if (over) chan.state = kChannelStopped;
    }
    return chan.state;
}

int gxtkAudio::SetVolume(int channel, float volume) {
    if (!ValidChannel(channel)) return 0;
    AlGuard guard(AlLock());
    alSourcef(ChannelSource(channel), AL_GAIN, volume);
    return 0;
}

// The pan is an angle in radians: 0 straight ahead, negative to the left, positive to the right.
int gxtkAudio::SetPan(int channel, float pan) {
    if (!ValidChannel(channel)) return 0;
    AlGuard guard(AlLock());
    alSource3f(ChannelSource(channel), AL_POSITION, std::sin(pan), 0.0f, -std::cos(pan));
    return 0;
}

int gxtkAudio::SetRate(int channel, float rate) {
    if (!ValidChannel(channel)) return 0;
    AlGuard guard(AlLock());
    alSourcef(ChannelSource(channel), AL_PITCH, rate);
    return 0;
}

// Suspend and Resume pause and restart the sources but keep the channel states, so a
// suspended game is silent and carries on where it stopped. The music stream is told too, so
// that it does not restart a source that happened to run dry just then.
int gxtkAudio::Suspend() {
    AlGuard guard(AlLock());
    ReportMusicFailure();
    suspended = true;
    if (music) music->SetSuspended(true);
    for (gxtkChannel& chan : channels) {
        if (chan.state == kChannelPlaying && SourceState(chan.source) == AL_PLAYING)
            alSourcePause(chan.source);
    }
    return 0;
}

int gxtkAudio::Resume() {
    AlGuard guard(AlLock());
    ReportMusicFailure();
    suspended = false;
    if (music) music->SetSuspended(false);
    for (gxtkChannel& chan : channels) {
        if (chan.state == kChannelPlaying && SourceState(chan.source) == AL_PAUSED) alSourcePlay(chan.source);
    }
    return 0;
}

// ============================================================================ music
// The track streams from its file on the music channel. A file that cannot be played is
// refused at once with one line; one that fails later, while it plays, stops the music and
// is told once, the next time the game asks anything of the music.
int gxtkAudio::PlayMusic(String path, int flags) {
    StopMusic();
    std::unique_ptr<MusicDecoder> decoder = OpenMusicFile(port, path);
    AlGuard guard(AlLock());
    // With no output the game plays on in silence; the device has said so already.
    if (decoder && !alcContext) return 0;
    ALuint source = decoder ? ChannelSource(kMusicChannel) : 0;
    if (source) {
        music = new MusicStream(static_cast<ALCdevice*>(alcDevice), source, std::move(decoder), flags != 0,
                                path.ToUtf8());
        if (!music->Start(suspended, musicThread)) {
            delete music;  // its thread never started, so the lock held here is no obstacle
            music = nullptr;
        }
    }
    if (!music) {
        koPrint(String("Music error: cannot play ") + path);
        return -1;
    }
    gxtkChannel& chan = channels[kMusicChannel];
    gc_assign(chan.sample, static_cast<gxtkSample*>(nullptr));
    chan.flags = flags;
    chan.state = kChannelPlaying;
    return 0;
}

// A sample the game played on the music channel is the game's own: the channel only lets go.
int gxtkAudio::StopMusic() {
    {
        AlGuard guard(AlLock());
        ReportMusicFailure();
        gxtkChannel& chan = channels[kMusicChannel];
        if (chan.state != kChannelStopped) {
            // A forked copy leaves the parent's source as it is along with its stream.
            if (!(music && music->Foreign())) alSourceStop(chan.source);
            chan.state = kChannelStopped;
        }
        gc_assign(chan.sample, static_cast<gxtkSample*>(nullptr));
    }
    EndMusicStream();
    return 0;
}

int gxtkAudio::PauseMusic() {
    ReportMusicFailure();
    return PauseChannel(kMusicChannel);
}
int gxtkAudio::ResumeMusic() {
    ReportMusicFailure();
    return ResumeChannel(kMusicChannel);
}
int gxtkAudio::MusicState() {
    ReportMusicFailure();
    return ChannelState(kMusicChannel);
}
int gxtkAudio::SetMusicVolume(float volume) {
    ReportMusicFailure();
    return SetVolume(kMusicChannel, volume);
}

void gxtkAudio::EndMusicStream() {
    MusicStream* ending = nullptr;
    {
        AlGuard guard(AlLock());
        std::swap(ending, music);
    }
    if (ending && ending->Foreign()) {
        ending->Abandon();  // the parent's: only let go of
        return;
    }
    delete ending;
}

// Where the stream has a thread, the thread makes the passes and is only woken here.
void gxtkAudio::PumpMusic() {
    MusicStream* stream = nullptr;
    {
        AlGuard guard(AlLock());
        if (music && music->Threaded()) {
            music->Wake();
            return;
        }
        stream = music;
    }
    if (stream) stream->Pump();
}

// The one line about a track that failed while it played (its stream has stopped feeding it).
void gxtkAudio::ReportMusicFailure() {
    AlGuard guard(AlLock());
    if (music && music->TakeFailure()) {
        koPrint(String("Music error: ") + String::FromUtf8(music->Name().c_str()) +
                " failed while playing; the music stops");
    }
}

int gxtkAudio::MusicBuffers() {
    AlGuard guard(AlLock());
    return music ? music->Buffers() : 0;
}

bool gxtkAudio::MusicThreadRunning() {
    AlGuard guard(AlLock());
    return music && music->ThreadRunning();
}

// ============================================================================ teardown
void gxtkAudio::CloseDevice() {
    EndMusicStream();
    AlGuard guard(AlLock());
    bool owned = OutputOwnedHere(static_cast<ALCdevice*>(alcDevice));
    if (!owned) {
        // A forked copy lets go of the parent's output without a call on it.
        ForgetOutput(static_cast<ALCdevice*>(alcDevice));
        for (gxtkChannel& chan : channels) chan = gxtkChannel{0, nullptr, 0, kChannelStopped};
        alcContext = nullptr;
        alcDevice = nullptr;
        DiscardedBuffers().clear();
        ++deviceGeneration;
        return;
    }
    if (alcContext) {
        for (gxtkChannel& chan : channels) {
            if (chan.source) {
                alSourceStop(chan.source);
                alDeleteSources(1, &chan.source);
            }
            chan = gxtkChannel{0, nullptr, 0, kChannelStopped};
        }
    }
    ForgetOutput(static_cast<ALCdevice*>(alcDevice));
    CloseOutput(static_cast<ALCdevice*>(alcDevice), static_cast<ALCcontext*>(alcContext));
    alcContext = nullptr;
    alcDevice = nullptr;
    DiscardedBuffers().clear();
    ++deviceGeneration;
}
