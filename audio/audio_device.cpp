// The audio device on OpenAL Soft: channel bookkeeping, lazily created sources, playing and
// pausing, Suspend/Resume, music on the last channel and the deferred deletion of buffers.
// When no device or context can be had the game runs on silently: every OpenAL call below is
// then a harmless no-op and every query reads "stopped".
// Depends on: audio/audio_device.h, host/game_host.h (the host game decodes files), runtime,
// OpenAL Soft.
//
// Sections: helpers, samples, construction and marking, loading, channels, music, teardown.
#include "audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "host/game_host.h"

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

void ForgetOutput(ALCdevice* device) {
    std::vector<OpenOutput>& list = OpenOutputs();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].device == device) {
            list.erase(list.begin() + static_cast<long>(i));
            return;
        }
    }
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

// The host game opens and decodes sound files; with no host there is nothing to load.
unsigned char* AskHostForAudioData(String path, int* length, int* channels, int* format, int* hertz) {
    if (!ko_host_game) return nullptr;
    return ko_host_game->LoadAudioData(path, length, channels, format, hertz);
}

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

// ============================================================================ construction and marking
gxtkAudio* gxtkAudio::audio = nullptr;

gxtkAudio::gxtkAudio() : alcDevice(nullptr), alcContext(nullptr) {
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

// A sample stays alive while it sounds, even when the game has let go of it. The music channel
// holds its track until StopMusic lets go of it, whatever its source does meanwhile: OpenAL stops
// every source behind the game's back when the output device goes away, and StopMusic still
// has to reach the track to hand its buffer back. An effect channel found silent lets go of its
// sample here, so it never keeps a pointer the collector may free.
void gxtkAudio::mark() {
    Object::mark();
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
    unsigned char* data = AskHostForAudioData(path, &length, &channelCount, &format, &hertz);
    if (!data) return false;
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
// not wait for that channel's next sound. The rest wait for the next flush.
void gxtkAudio::FlushDiscarded() {
    std::vector<ALuint>& list = DiscardedBuffers();
    if (list.empty()) return;
    for (gxtkChannel& chan : channels) {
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
    return SourceState(source) == AL_STOPPED;
}

// The channel's source, made on first use. When OpenAL has no more sources, the first effect
// channel that has one and is stopped gives it up; 0 when none can.
unsigned int gxtkAudio::ChannelSource(int channel) {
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

int gxtkAudio::PlaySample(gxtkSample* sample, int channel, int flags) {
    if (!ValidChannel(channel) || !sample) return -1;
    FlushDiscarded();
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
    gxtkChannel& chan = channels[channel];
    if (chan.state != kChannelStopped) {
        alSourceStop(chan.source);
        chan.state = kChannelStopped;
    }
    return 0;
}

int gxtkAudio::PauseChannel(int channel) {
    if (!ValidChannel(channel)) return 0;
    gxtkChannel& chan = channels[channel];
    if (chan.state == kChannelPlaying) {
        if (SourceStopped(chan.source)) {
            chan.state = kChannelStopped;
        } else {
            alSourcePause(chan.source);
            chan.state = kChannelPaused;
        }
    }
    return 0;
}

int gxtkAudio::ResumeChannel(int channel) {
    if (!ValidChannel(channel)) return 0;
    gxtkChannel& chan = channels[channel];
    if (chan.state == kChannelPaused) {
        alSourcePlay(chan.source);
        chan.state = kChannelPlaying;
    }
    return 0;
}

// A finished one-shot sound is noticed here, lazily.
int gxtkAudio::ChannelState(int channel) {
    if (!ValidChannel(channel)) return kChannelStopped;
    gxtkChannel& chan = channels[channel];
    if (chan.state == kChannelPlaying && SourceStopped(chan.source)) chan.state = kChannelStopped;
    return chan.state;
}

int gxtkAudio::SetVolume(int channel, float volume) {
    if (!ValidChannel(channel)) return 0;
    alSourcef(ChannelSource(channel), AL_GAIN, volume);
    return 0;
}

// The pan is an angle in radians: 0 straight ahead, negative to the left, positive to the right.
int gxtkAudio::SetPan(int channel, float pan) {
    if (!ValidChannel(channel)) return 0;
    alSource3f(ChannelSource(channel), AL_POSITION, std::sin(pan), 0.0f, -std::cos(pan));
    return 0;
}

int gxtkAudio::SetRate(int channel, float rate) {
    if (!ValidChannel(channel)) return 0;
    alSourcef(ChannelSource(channel), AL_PITCH, rate);
    return 0;
}

// Suspend and Resume pause and restart the sources but keep the channel states, so a
// suspended game is silent and carries on where it stopped.
int gxtkAudio::Suspend() {
    for (gxtkChannel& chan : channels) {
        if (chan.state == kChannelPlaying && SourceState(chan.source) == AL_PLAYING)
            alSourcePause(chan.source);
    }
    return 0;
}

int gxtkAudio::Resume() {
    for (gxtkChannel& chan : channels) {
        if (chan.state == kChannelPlaying && SourceState(chan.source) == AL_PAUSED) alSourcePlay(chan.source);
    }
    return 0;
}

// ============================================================================ music
// Music is loaded whole into a sample and played on the music channel.
int gxtkAudio::PlayMusic(String path, int flags) {
    StopMusic();
    gxtkSample* sample = LoadSample(path);
    if (!sample) return -1;
    PlaySample(sample, kMusicChannel, flags);
    return 0;
}

// The track's sample belongs to the device alone (the game only ever names the file), so its
// buffer goes as soon as the track stops. Left to the collector, a dead sample waits until
// later allocations pay for it; a game that allocates little would pile up a whole decoded
// track per game played.
int gxtkAudio::StopMusic() {
    StopChannel(kMusicChannel);
    gxtkChannel& chan = channels[kMusicChannel];
    if (chan.sample) chan.sample->Discard();
    gc_assign(chan.sample, static_cast<gxtkSample*>(nullptr));
    return 0;
}
int gxtkAudio::PauseMusic() {
    return PauseChannel(kMusicChannel);
}
int gxtkAudio::ResumeMusic() {
    return ResumeChannel(kMusicChannel);
}
int gxtkAudio::MusicState() {
    return ChannelState(kMusicChannel);
}
int gxtkAudio::SetMusicVolume(float volume) {
    return SetVolume(kMusicChannel, volume);
}

// ============================================================================ teardown
void gxtkAudio::CloseDevice() {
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
