// The audio device: 33 OpenAL channels (32 for effects, one for music), samples held as OpenAL
// buffers, the lazy deletion of buffers of discarded samples, and the music track streamed from
// its file on a thread of its own. The only file pair in the game that talks to OpenAL;
// everything else reaches sound through gxtkAudio.
// Depends on: runtime (Object, String, collector, koPrint), port/port.h (the port's LoadAudioData
// and OpenReadFile read the files; sound files are decoded by audio/sound_data.h), OpenAL Soft (in
// the .cpp only).
#pragma once

#include "port/port.h"
#include "runtime/runtime.h"

class gxtkSample;
class MusicStream;

constexpr int kAudioChannels = 33;  // 0..31 effects, 32 music
constexpr int kEffectChannels = 32;
constexpr int kMusicChannel = 32;

// Channel states.
constexpr int kChannelStopped = 0;
constexpr int kChannelPlaying = 1;
constexpr int kChannelPaused = 2;

struct gxtkChannel {
    unsigned int source;  // OpenAL source name, 0 until first needed
    gxtkSample* sample;   // sample last started on the channel
    int flags;            // as given when started; non-zero loops
    int state;            // kChannelStopped, kChannelPlaying or kChannelPaused
};

class gxtkAudio : public Object {
   public:
    static gxtkAudio* audio;  // the one device, set by the constructor

    void* alcDevice;   // ALCdevice*, null when no device could be opened
    void* alcContext;  // ALCcontext*, null when no context could be made
    gxtkChannel channels[kAudioChannels];

    // `port` loads sound files and opens music files; null: there are none to load.
    explicit gxtkAudio(KoPort* port);
    ~gxtkAudio() override;
    void mark() override;

    virtual int Suspend();
    virtual int Resume();
    virtual gxtkSample* LoadSample(String path);
    virtual bool LoadSample__UNSAFE__(gxtkSample* sample, String path);
    virtual int PlaySample(gxtkSample* sample, int channel, int flags);
    virtual int StopChannel(int channel);
    virtual int PauseChannel(int channel);
    virtual int ResumeChannel(int channel);
    virtual int ChannelState(int channel);
    virtual int SetVolume(int channel, float volume);
    virtual int SetPan(int channel, float pan);
    virtual int SetRate(int channel, float rate);
    virtual int PlayMusic(String path, int flags);
    virtual int StopMusic();
    virtual int PauseMusic();
    virtual int ResumeMusic();
    virtual int MusicState();
    virtual int SetMusicVolume(float volume);

    // Releases every source, the context and the device (pending buffers die with the device);
    // afterwards the device is silent and every call stays safe. For an orderly exit and for
    // tests that need the output finished.
    void CloseDevice();

    // How many discarded buffers still wait to be deleted (they are deleted once no source
    // plays them any more).
    static int PendingBufferDeletes();

    // One pass of keeping the music's queue full: finished buffers refilled and queued, a source
    // that ran dry started again, the end of the track noticed. Never waits. For ports that
    // said the music needs no thread (they call it from their frame); where the stream has its
    // thread this only wakes it. Nothing happens with no track streaming.
    void PumpMusic();

    // The music stream's buffers (a few, however long the track) and whether its thread runs;
    // 0 and false with no track streaming.
    int MusicBuffers();
    bool MusicThreadRunning();

   private:
    KoPort* port;                  // lives as long as the program
    MusicStream* music = nullptr;  // the track streaming on the music channel, or null
    bool suspended = false;        // between Suspend and Resume
    const bool musicThread;        // whether a stream keeps itself going on a thread of its own

    // Ends the stream (its thread first) and frees its buffers; never called with the device
    // lock held, since the thread needs that lock to finish.
    void EndMusicStream();
    void ReportMusicFailure();
    unsigned int ChannelSource(int channel);
    unsigned int TakeStoppedSource();
    void FlushDiscarded();
    bool SourceStopped(unsigned int source) const;
};

class gxtkSample : public Object {
   public:
    unsigned int buffer;  // OpenAL buffer name, 0 when none
    int generation;       // which opened device the buffer belongs to

    gxtkSample();
    explicit gxtkSample(unsigned int buffer);
    ~gxtkSample() override;

    void SetBuffer(unsigned int name);
    // Hands the buffer to the discarded-buffer list; it is deleted once no source uses it.
    int Discard();
};
