// Sound playback: numbered effects from the sound table over a ring of 24 channels, the one
// music track on the device's music channel, both gated by the saved sound option.
// Depends on: game/myapp.h (with game/ids.h: the sound option's settings slot), audio/audio.h
// (c_Sound, ko_audio_*).
#include "game/myapp.h"

#include "audio/audio.h"

namespace {

const int kSfxRingSize = 24;

struct SoundOption {
    bool effects;
    bool music;
};

// Indexed by the sound option.
const SoundOption kSoundOptions[] = {
    {false, false},
    {true, true},
    {true, false},
    {false, true},
};

SoundOption OptionOf(int value) {
    if (value < 0 || value > 3) return {false, false};
    return kSoundOptions[value];
}

// "sfx/" + the number with three digits + ".wav".
String EffectFileName(int n) {
    String digits(n);
    if (n >= 0 && n < 10) return String("sfx/00") + digits + ".wav";
    if (n >= 10 && n < 100) return String("sfx/0") + digits + ".wav";
    return String("sfx/") + digits + ".wav";
}

}  // namespace

int c_MyApp::p_LoadSFX(int n) {
    if (n < 0 || n >= m_Sounds.Length()) return 0;
    gc_assign(m_Sounds[n], ko_audio_LoadSound(EffectFileName(n)));
    return 0;
}

// Each effect takes the next channel of the ring and cuts whatever it still played.
int c_MyApp::p_PlaySFX(int n, float rate, float volume, float pan) {
    if (!OptionOf(m_Settings[ids::kSetSound]).effects) return 0;
    m_SfxChannel = (m_SfxChannel + 1) % kSfxRingSize;
    int channel = m_SfxMap[m_SfxChannel];
    ko_audio_StopChannel(channel);
    if (n >= 0 && n < m_Sounds.Length() && m_Sounds[n] != nullptr)
        ko_audio_PlaySound(m_Sounds[n], channel, 0);
    ko_audio_SetChannelRate(channel, rate);
    ko_audio_SetChannelVolume(channel, volume);
    ko_audio_SetChannelPan(channel, pan);
    return 0;
}

int c_MyApp::p_PlayTune(String name, int loop) {
    String path = String("sfx/") + name + ".ogg";
    if (m_MusicOn) p_StopTune();
    if (OptionOf(m_Settings[ids::kSetSound]).music) {
        ko_audio_PlayMusic(path, loop);
        m_MusicOn = 1;
    }
    return 0;
}

int c_MyApp::p_StopTune() {
    ko_audio_StopMusic();
    m_MusicOn = 0;
    return 0;
}
