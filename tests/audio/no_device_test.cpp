// Running with no sound device (OpenAL Soft given only a backend that does not exist): the
// device says so once and then every call returns quietly, so the game plays on in silence.
// Depends on: audio/audio_device.h, audio/audio.h, tests/audio support, runtime, gtest.
#include <gtest/gtest.h>
#include <unistd.h>

#include "audio/audio.h"
#include "audio/audio_device.h"
#include "tests/audio/audio_test_support.h"
#include "tests/audio/ogg_writer.h"
#include "tests/audio/test_port.h"

namespace {

// A missing device must not stop the game: the device reports it once on opening, and every later
// call quietly does nothing.
TEST(NoDevice, SaysSoOnceAndEveryCallIsSafe) {
    // Naming a backend that does not exist makes the device open fail.
    UseOpenAlConfig("[general]\ndrivers=no-such-backend\n");
    SoundFilePort port;
    std::string wav = TempPath("beep.wav"), ogg = TempPath("tune.ogg");
    // Tone(2205, 1, 440, 22050, ...) is 2205 mono frames at 22050 Hz, a tenth of a second, so the
    // file itself is good and any refusal comes from the missing device.
    WriteFile(wav, WavBytes(Tone(2205, 1, 440, 22050, 8000), 1, 22050));
    ASSERT_TRUE(WriteOggFile(ogg, std::vector<float>(22050, 0.1f), 1, 22050));

    // Stdout is captured around the constructor alone, so the one error line is tied to opening
    // the device.
    testing::internal::CaptureStdout();
    gxtkAudio* audio = new gxtkAudio(&port);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "OpenAl error: alcOpenDevice failed\n");
    EXPECT_EQ(audio->alcDevice, nullptr);
    // Installed as the current device, so the ko_audio_ calls further down run against this
    // instance that has no device.
    ko_audio_SetAudioDevice(audio);

    gxtkSample* sample = audio->LoadSample(wav.c_str());
    // A null sample is accepted here; only a sample that did load is played and discarded.
    if (sample) {
        EXPECT_EQ(audio->PlaySample(sample, 0, 1), -1) << "nothing to play on";
        sample->Discard();
    }
    EXPECT_EQ(audio->ChannelState(0), kChannelStopped);
    // Every channel call runs on two effect channels and the music channel, with no sources behind
    // any of them.
    for (int ch : {0, 31, kMusicChannel}) {
        audio->SetVolume(ch, 0.5f);
        audio->SetPan(ch, -1.0f);
        audio->SetRate(ch, 2.0f);
        audio->PauseChannel(ch);
        audio->ResumeChannel(ch);
        audio->StopChannel(ch);
    }
    audio->Suspend();
    audio->Resume();
    // A second capture checks that nothing below prints again.
    testing::internal::CaptureStdout();
    EXPECT_EQ(audio->PlayMusic(ogg.c_str(), 1), 0) << "a good track is no failure, just unheard";
    EXPECT_EQ(audio->MusicState(), kChannelStopped);
    EXPECT_FALSE(audio->MusicThreadRunning());
    audio->PauseMusic();
    audio->ResumeMusic();
    audio->SetMusicVolume(1);
    audio->StopMusic();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the device said it once already";

    c_Sound* sound = ko_audio_LoadSound(wav.c_str());
    EXPECT_EQ(ko_audio_PlaySound(sound, 1, 0), 0);
    ko_audio_SetChannelPan(1, 1);
    ko_audio_PlayMusic(ogg.c_str(), 0);
    ko_audio_StopMusic();
    // A full collection and then 1000 new objects leave the unreferenced c_Sound for the collector
    // while there is still no device behind it.
    gc_collect_full();
    for (int i = 0; i < 1000; ++i) new Object;
    audio->LoadSample(wav.c_str());  // flushes whatever was discarded
    // Closing twice must be harmless, and channel state must still read as stopped afterwards.
    audio->CloseDevice();
    audio->CloseDevice();
    EXPECT_EQ(audio->ChannelState(0), kChannelStopped);
    unlink(wav.c_str());
    unlink(ogg.c_str());
}

}  // namespace
