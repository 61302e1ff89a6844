// The game's audio module: sounds as collected objects over device samples, and the module
// functions the game calls. With no device set every call does nothing and returns quietly.
// Depends on: audio/audio.h, audio/audio_device.h, port/data_path.h (ko_data_FixDataPath), runtime.
#include "audio/audio.h"

#include "port/data_path.h"

// The device that every ko_audio_* call goes through. It stays null until ko_audio_SetAudioDevice
// is called, and while it is null each call returns without doing anything.
gxtkAudio* ko_audio_device = nullptr;

namespace {

// Marks the device as a collector root, so it stays alive while only this global holds it.
void MarkAudioRoots() {
    gc_mark_q(ko_audio_device);
}

// Adds the root on the first device set only; later calls to set a device register nothing.
void RegisterRootsOnce() {
    static bool registered = false;
    if (!registered) {
        gc_add_roots(MarkAudioRoots);
        registered = true;
    }
}

}  // namespace

c_Sound* c_Sound::m_new(gxtkSample* sample) {
    gc_assign(m_sample, sample);
    return this;
}

// Leaves m_sample null, so ko_audio_PlaySound skips such a sound.
c_Sound* c_Sound::m_new2() {
    return this;
}

// Marks the sample so it lives as long as the sound that holds it.
void c_Sound::mark() {
    Object::mark();
    gc_mark_q(m_sample);
}

int ko_audio_SetAudioDevice(gxtkAudio* dev) {
    RegisterRootsOnce();
    gc_assign(ko_audio_device, dev);
    return 0;
}

// Returns null when there is no device or the device cannot load the sample.
c_Sound* ko_audio_LoadSound(String path) {
    if (!ko_audio_device) return nullptr;
    gxtkSample* sample = ko_audio_device->LoadSample(ko_data_FixDataPath(path));
    if (!sample) return nullptr;
    return (new c_Sound)->m_new(sample);
}

int ko_audio_PlaySound(c_Sound* sound, int channel, int flags) {
    if (ko_audio_device && sound && sound->m_sample)
        ko_audio_device->PlaySample(sound->m_sample, channel, flags);
    return 0;
}

int ko_audio_StopChannel(int channel) {
    if (ko_audio_device) ko_audio_device->StopChannel(channel);
    return 0;
}

int ko_audio_SetChannelVolume(int channel, float volume) {
    if (ko_audio_device) ko_audio_device->SetVolume(channel, volume);
    return 0;
}

int ko_audio_SetChannelPan(int channel, float pan) {
    if (ko_audio_device) ko_audio_device->SetPan(channel, pan);
    return 0;
}

int ko_audio_SetChannelRate(int channel, float rate) {
    if (ko_audio_device) ko_audio_device->SetRate(channel, rate);
    return 0;
}

// Returns -1 when there is no device, unlike the other calls, which return 0. Otherwise it returns
// the device's own result.
int ko_audio_PlayMusic(String path, int flags) {
    if (!ko_audio_device) return -1;
    return ko_audio_device->PlayMusic(ko_data_FixDataPath(path), flags);
}

int ko_audio_StopMusic() {
    if (ko_audio_device) ko_audio_device->StopMusic();
    return 0;
}

int ko_audio_PauseMusic() {
    if (ko_audio_device) ko_audio_device->PauseMusic();
    return 0;
}

int ko_audio_ResumeMusic() {
    if (ko_audio_device) ko_audio_device->ResumeMusic();
    return 0;
}
