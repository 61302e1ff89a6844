// Channel logic of the audio device on OpenAL Soft's null backend (which mixes in real time but
// plays nowhere), limited to four sources so that running out is quick to reach: state
// changes, looping, taking a stopped channel's source, lazy buffer deletion, music on the last
// channel, the samples the device keeps alive, and the audio module's calls.
// Depends on: audio/audio_device.h, audio/audio.h, tests/audio support, runtime, gtest.
#include <AL/al.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "audio/audio.h"
#include "audio/audio_device.h"
#include "tests/audio/audio_test_support.h"
#include "tests/audio/ogg_writer.h"
#include "tests/audio/test_port.h"

namespace {

// A port whose files can go bad while open: once `failReads` is set every read reports an
// error, as a failing disk does, and a file cut short on disk is seen cut short at once (reads
// go to the file itself, with no copy in between).
class FlakyFilePort : public SoundFilePort {
   public:
    bool failReads = false;

    KoReadFile* OpenReadFile(String path) override {
        KoReadFile* file = SoundFilePort::OpenReadFile(path);
        return file ? new Flaky(this, file) : nullptr;
    }

   private:
    class Flaky : public KoReadFile {
       public:
        Flaky(FlakyFilePort* port, KoReadFile* file) : port_(port), file_(file) {}
        long long Size() override { return file_->Size(); }
        long ReadAt(long long offset, void* out, long count) override {
            return port_->failReads ? -1 : file_->ReadAt(offset, out, count);
        }

       private:
        FlakyFilePort* port_;
        std::unique_ptr<KoReadFile> file_;
    };
};

FlakyFilePort* port;

// Still a live object: on one of the collector's lists of the living (only pointers compared).
bool Alive(gc_object* obj) {
    for (gc_object* head : {gc_new_objs, gc_queued_objs, gc_marked_objs})
        for (gc_object* p = head->next; p != head; p = p->next)
            if (p == obj) return true;
    return false;
}
std::string shortWav, longWav, musicOgg;

class Channels : public ::testing::Test {
   protected:
    static void SetUpTestSuite() {
        UseOpenAlConfig("[general]\ndrivers=null\nsources=4\n");
        port = new FlakyFilePort;
        shortWav = TempPath("short.wav");  // 40 ms
        longWav = TempPath("long.wav");    // 5 s
        musicOgg = TempPath("music.ogg");  // 0.5 s
        WriteFile(shortWav, WavBytes(Tone(882, 1, 440, 22050, 8000), 1, 22050));
        WriteFile(longWav, WavBytes(Tone(5 * 22050, 1, 440, 22050, 8000), 1, 22050));
        WriteOggFile(musicOgg, std::vector<float>(2 * 11025, 0.2f), 2, 22050);
    }
    static void TearDownTestSuite() {
        for (const std::string& p : {shortWav, longWav, musicOgg}) unlink(p.c_str());
    }
    void SetUp() override {
        audio = new gxtkAudio(port);
        ko_audio_SetAudioDevice(audio);  // a root, so the collector keeps the device
        shortSample = audio->LoadSample(shortWav.c_str());
        longSample = audio->LoadSample(longWav.c_str());
        ASSERT_NE(shortSample, nullptr);
        ASSERT_NE(longSample, nullptr);
    }
    void TearDown() override {
        audio->CloseDevice();
        ko_audio_SetAudioDevice(nullptr);
    }

    // Waits (up to a generous bound) until `channel` reads stopped, as a finished one-shot does.
    bool WaitUntilStopped(int channel) {
        for (int i = 0; i < 500; ++i) {
            if (audio->ChannelState(channel) == kChannelStopped) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    gxtkAudio* audio = nullptr;
    gxtkSample* shortSample = nullptr;
    gxtkSample* longSample = nullptr;
};

TEST_F(Channels, PlayPauseResumeStop) {
    EXPECT_NE(audio->channels[kMusicChannel].source, 0u) << "the music channel's source is made at once";
    EXPECT_EQ(audio->PlaySample(longSample, 5, 0), 0);
    EXPECT_EQ(audio->ChannelState(5), kChannelPlaying);
    audio->PauseChannel(5);
    EXPECT_EQ(audio->ChannelState(5), kChannelPaused);
    audio->PauseChannel(5);
    EXPECT_EQ(audio->ChannelState(5), kChannelPaused);
    audio->ResumeChannel(5);
    EXPECT_EQ(audio->ChannelState(5), kChannelPlaying);
    unsigned int source = audio->channels[5].source;
    EXPECT_EQ(audio->PlaySample(longSample, 5, 0), 0) << "replaying uses the same source";
    EXPECT_EQ(audio->channels[5].source, source);
    audio->StopChannel(5);
    EXPECT_EQ(audio->ChannelState(5), kChannelStopped);
    audio->ResumeChannel(5);
    EXPECT_EQ(audio->ChannelState(5), kChannelStopped) << "resume only wakes a paused channel";
}

TEST_F(Channels, FinishedOneShotIsNoticedLazilyAndLoopsKeepGoing) {
    // Channels 3 and 4 start the same one-shot together; 6 loops it (any non-zero flags).
    audio->PlaySample(shortSample, 3, 0);
    audio->PlaySample(shortSample, 6, 2);
    audio->PlaySample(shortSample, 4, 0);
    EXPECT_EQ(audio->channels[3].state, kChannelPlaying);
    ASSERT_TRUE(WaitUntilStopped(4));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(audio->channels[3].state, kChannelPlaying) << "nobody has looked yet";
    audio->PauseChannel(3);
    EXPECT_EQ(audio->ChannelState(3), kChannelStopped) << "pausing a finished sound stops it";
    audio->ResumeChannel(3);
    EXPECT_EQ(audio->ChannelState(3), kChannelStopped);
    EXPECT_EQ(audio->ChannelState(6), kChannelPlaying) << "the looping copy is still going";
}

TEST_F(Channels, StoppedChannelGivesUpItsSourceWhenSourcesRunOut) {
    // Four sources: music has one, effects 0..2 take the other three.
    for (int ch = 0; ch < 3; ++ch) ASSERT_EQ(audio->PlaySample(longSample, ch, 0), 0);
    EXPECT_EQ(audio->PlaySample(shortSample, 10, 0), -1) << "no source and none stopped";
    EXPECT_EQ(audio->ChannelState(10), kChannelStopped);
    audio->SetVolume(11, 0.5f);  // no source to be had: harmless
    audio->StopChannel(1);
    unsigned int freed = audio->channels[1].source;
    EXPECT_EQ(audio->PlaySample(shortSample, 10, 0), 0);
    EXPECT_EQ(audio->channels[10].source, freed);
    EXPECT_EQ(audio->channels[1].source, 0u);
    EXPECT_EQ(audio->PlaySample(shortSample, 1, 0), -1) << "channel 1 lost its source; all others sound";
}

TEST_F(Channels, DiscardedBufferIsDeletedOnlyOnceItsSourceStops) {
    gxtkSample* other = audio->LoadSample(shortWav.c_str());
    audio->PlaySample(longSample, 0, 1);
    longSample->Discard();
    EXPECT_EQ(longSample->buffer, 0u);
    EXPECT_EQ(gxtkAudio::PendingBufferDeletes(), 1);
    audio->PlaySample(other, 1, 0);  // flushes: the buffer still sounds on channel 0
    EXPECT_EQ(gxtkAudio::PendingBufferDeletes(), 1);
    EXPECT_EQ(audio->ChannelState(0), kChannelPlaying);
    audio->StopChannel(0);
    audio->PlaySample(other, 1, 0);
    EXPECT_EQ(gxtkAudio::PendingBufferDeletes(), 0);

    // The same for a one-shot that ran out and whose channel was already seen stopped.
    audio->PlaySample(shortSample, 2, 0);
    shortSample->Discard();
    ASSERT_TRUE(WaitUntilStopped(2));
    EXPECT_NE(audio->LoadSample(shortWav.c_str()), nullptr);  // loading flushes too
    EXPECT_EQ(gxtkAudio::PendingBufferDeletes(), 0);
}

TEST_F(Channels, MusicPlaysOnTheLastChannel) {
    std::string missing = TempPath("missing.ogg");
    EXPECT_EQ(audio->PlayMusic(missing.c_str(), 0), -1);
    EXPECT_EQ(audio->MusicState(), kChannelStopped);
    ASSERT_EQ(audio->PlayMusic(musicOgg.c_str(), 1), 0);
    EXPECT_EQ(audio->MusicState(), kChannelPlaying);
    EXPECT_EQ(audio->channels[kMusicChannel].flags, 1);
    audio->PauseMusic();
    EXPECT_EQ(audio->MusicState(), kChannelPaused);
    audio->ResumeMusic();
    EXPECT_EQ(audio->MusicState(), kChannelPlaying);
    audio->SetMusicVolume(0.5f);
    // A failing new track still stops the old one first.
    EXPECT_EQ(audio->PlayMusic(missing.c_str(), 1), -1);
    EXPECT_EQ(audio->MusicState(), kChannelStopped);
}

// A track that stops being readable while it streams (a read error, or the file cut short on
// disk) stops the music and says so once, however often the game asks after it; the buffers
// go with the stream, and the channel plays the next track as usual.
TEST_F(Channels, StreamFailingWhilePlayingStopsTheMusicAndSaysSoOnce) {
    std::string good = TempPath("good.ogg");
    std::vector<float> pcm(2 * 6 * 22050);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = 0.3f * std::sin(0.05f * i + 0.0001f * i * i / 1000);
    struct Case {
        const char* name;
        void (*spoil)(const std::string& path);
    } cases[] = {
        {"read error", [](const std::string&) { port->failReads = true; }},
        {"file cut short", [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), 9000), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteOggFile(good, pcm, 2, 22050));
        ASSERT_EQ(audio->PlayMusic(good.c_str(), 1), 0);
        testing::internal::CaptureStdout();
        c.spoil(good);
        bool stopped = false;
        for (int i = 0; i < 800 && !stopped; ++i) {
            stopped = audio->MusicState() == kChannelStopped;
            audio->ResumeMusic();  // as the game does every frame
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        audio->PauseMusic();
        audio->StopMusic();
        std::string said = testing::internal::GetCapturedStdout();
        port->failReads = false;
        EXPECT_TRUE(stopped) << "the music stops";
        EXPECT_EQ(said, "Music error: " + good + " failed while playing; the music stops\n");
        EXPECT_FALSE(audio->MusicThreadRunning());
        EXPECT_EQ(audio->MusicBuffers(), 0);
        ASSERT_EQ(audio->PlayMusic(musicOgg.c_str(), 0), 0) << "the next track plays";
        EXPECT_EQ(audio->MusicState(), kChannelPlaying);
        audio->StopMusic();
    }
    unlink(good.c_str());
}

// A copy of the process forked while music streams (as a death test forks a game) can still
// reach the device: the lock its stream's thread shares with the game is free in the copy.
TEST_F(Channels, ForkedCopyCanStillUseTheDevice) {
    ASSERT_EQ(audio->PlayMusic(musicOgg.c_str(), 1), 0);
    for (int round = 0; round < 5; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) _exit(audio->MusicBuffers() > 0 ? 0 : 3);  // OpenAL's own threads are not here
        int status = -1;
        for (int i = 0; i < 300 && waitpid(pid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!WIFEXITED(status)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "round " << round << " status " << status;
    }
    EXPECT_EQ(audio->MusicState(), kChannelPlaying) << "the parent's music plays on";
    audio->StopMusic();
}

// A forked copy of a game whose music streams (a death test's child) stops the music or closes
// the device, then leaves through exit(): it neither hangs on the parent's thread nor touches
// the parent's stream, and the parent's track plays on from its file, read past the point the
// copy left from.
TEST_F(Channels, ForkedCopyStopsTheMusicAndLeavesThroughExit) {
    std::string tune = TempPath("fork.ogg");
    std::vector<float> pcm(2 * 3 * 22050);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = 0.3f * std::sin(0.05f * i + 0.0001f * i * i / 1000);
    ASSERT_TRUE(WriteOggFile(tune, pcm, 2, 22050));
    testing::internal::CaptureStdout();
    ASSERT_EQ(audio->PlayMusic(tune.c_str(), 1), 0);
    struct Case {
        const char* name;
        void (*leave)(gxtkAudio*);
    } cases[] = {
        {"stop", [](gxtkAudio* a) { a->StopMusic(); }},
        {"pause, then stop", [](gxtkAudio* a) {
             a->PauseMusic();
             a->StopMusic();
         }},
        {"close the device", [](gxtkAudio* a) { a->CloseDevice(); }},
    };
    const int kRounds = 4;
    for (const Case& c : cases) {
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                c.leave(audio);
                std::exit(audio->MusicState() == kChannelStopped ? 0 : 3);
            }
            int status = -1;
            bool exited = false;
            for (int i = 0; i < 500 && !exited; ++i) {  // a generous time-out of the test's own
                exited = waitpid(pid, &status, WNOHANG) == pid;
                if (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (!exited) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
            }
            EXPECT_TRUE(exited) << "the copy hung";
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));  // the parent reads on
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));  // past a whole pass of the track
    EXPECT_EQ(audio->MusicState(), kChannelPlaying) << "the parent's music plays on";
    EXPECT_TRUE(audio->MusicThreadRunning());
    audio->StopMusic();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "no failure while it played";
    unlink(tune.c_str());
}

// A port whose platform has no threads keeps the music going from its frame: no thread is
// started, and pumping once a frame plays a looping track on and a play-once track to its end.
TEST_F(Channels, MusicPumpedFromTheFrameWhereThereAreNoThreads) {
    class FramePort : public SoundFilePort {
        bool MusicNeedsThread() override { return false; }
    };
    audio->CloseDevice();
    FramePort framePort;
    audio = new gxtkAudio(&framePort);
    ko_audio_SetAudioDevice(audio);
    audio->PumpMusic();  // nothing to pump: nothing happens
    for (int loop = 1; loop >= 0; --loop) {
        SCOPED_TRACE(loop ? "looping" : "play once");
        ASSERT_EQ(audio->PlayMusic(musicOgg.c_str(), loop), 0);
        EXPECT_FALSE(audio->MusicThreadRunning());
        int frames = 0;
        for (; frames < 150 && audio->MusicState() == kChannelPlaying; ++frames) {  // 2.5 s at 60 a second
            audio->PumpMusic();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        if (loop) {
            EXPECT_EQ(frames, 150) << "plays on";
            ALint state = 0;
            alGetSourcei(audio->channels[kMusicChannel].source, AL_SOURCE_STATE, &state);
            EXPECT_EQ(state, AL_PLAYING);
        } else {
            EXPECT_LT(frames, 150) << "the half-second track ends";
        }
        audio->StopMusic();
    }
    audio->CloseDevice();
    audio = new gxtkAudio(port);  // the fixture closes its own
    ko_audio_SetAudioDevice(audio);
}

// Damaged or cut-off music is refused before it starts, with one line, and the channel stays
// silent.
TEST_F(Channels, DamagedMusicIsRefusedWithOneLine) {
    std::string bad = TempPath("bad.ogg");
    std::vector<uint8_t> bytes;
    {
        FILE* f = fopen(musicOgg.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        for (int ch; (ch = fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(ch));
        fclose(f);
    }
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"cut in half", std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2)},
        {"not Ogg at all", std::vector<uint8_t>(4000, 'x')},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(bad, c.bytes);
        testing::internal::CaptureStdout();
        EXPECT_EQ(audio->PlayMusic(bad.c_str(), 1), -1);
        EXPECT_EQ(audio->MusicState(), kChannelStopped);
        audio->ResumeMusic();
        audio->StopMusic();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Music error: cannot play " + bad + "\n");
        EXPECT_FALSE(audio->MusicThreadRunning());
    }
    unlink(bad.c_str());
}

// The output device going away (a headset unplugged, a buffer upload failing) stops every source
// behind the game's back. The music channel streams its track through buffers of its own stream
// (no collected sample), so collections can free nothing it uses, and every music call the game
// makes afterwards finds the stream whole. A sample the game itself played there is kept
// alive by the channel all the same.
TEST_F(Channels, MusicTrackOutlivesSourcesStoppedBehindTheGamesBack) {
    std::string other = TempPath("other.ogg");
    WriteOggFile(other, std::vector<float>(2 * 11025, 0.1f), 2, 22050);
    shortSample = longSample = nullptr;
    auto loseDevice = [&] {
        for (const gxtkChannel& chan : audio->channels)
            if (chan.source) alSourceStop(chan.source);
        gc_collect_full();
        gc_collect_full();
        for (int i = 0; i < 2000; ++i) new Object;  // allocations destroy whatever died
        gxtkSample* track = audio->channels[kMusicChannel].sample;
        if (track) {
            EXPECT_TRUE(Alive(track)) << "the music channel's track was freed";
        }
        return track;
    };
    struct Step {
        const char* name;
        void (*call)(gxtkAudio*, const std::string&);
    } steps[] = {
        {"stop", [](gxtkAudio* a, const std::string&) { a->StopMusic(); }},
        {"play another",
         [](gxtkAudio* a, const std::string& f) { EXPECT_EQ(a->PlayMusic(f.c_str(), 1), 0); }},
        {"pause", [](gxtkAudio* a, const std::string&) { a->PauseMusic(); }},
        {"resume", [](gxtkAudio* a, const std::string&) { a->ResumeMusic(); }},
        {"suspend", [](gxtkAudio* a, const std::string&) { a->Suspend(); }},
        {"resume the game", [](gxtkAudio* a, const std::string&) { a->Resume(); }},
        {"state", [](gxtkAudio* a, const std::string&) { a->MusicState(); }},
        {"play again", [](gxtkAudio* a, const std::string& f) { EXPECT_EQ(a->PlayMusic(f.c_str(), 0), 0); }},
    };
    ASSERT_EQ(audio->PlayMusic(musicOgg.c_str(), 1), 0);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        gxtkSample* track = loseDevice();
        if (HasFailure()) return;  // the call below would run into freed memory
        step.call(audio, other);
        EXPECT_LE(audio->MusicBuffers(), 4);
        if (track && audio->channels[kMusicChannel].sample != track) {
            EXPECT_EQ(track->buffer, 0u) << "a replaced track hands its buffer back";
        }
    }
    audio->StopMusic();
    EXPECT_EQ(audio->channels[kMusicChannel].sample, nullptr);
    unlink(other.c_str());
    // Leave no dead objects behind for the next test to pay for.
    gc_collect_full();
    while (gc_free_objs->next != gc_free_objs) gc_object::operator delete(gc_object_alloc(64));
}

TEST_F(Channels, SoundingSamplesSurviveCollectionAndSilentOnesGo) {
    // Samples that only a channel holds: one looping, one stopped.
    gxtkSample* looping = audio->LoadSample(shortWav.c_str());
    gxtkSample* stopped = audio->LoadSample(shortWav.c_str());
    audio->PlaySample(looping, 7, 1);
    audio->PlaySample(stopped, 8, 1);
    audio->StopChannel(8);
    shortSample = longSample = nullptr;
    gc_collect_full();
    gc_collect_full();
    testing::internal::CaptureStdout();
    for (int i = 0; i < 2000; ++i) new Object;  // later allocations destroy the dead
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("Discarding sample"), std::string::npos);
    EXPECT_NE(looping->buffer, 0u) << "the looping sample is alive";
    EXPECT_EQ(audio->ChannelState(7), kChannelPlaying);
    EXPECT_GE(gxtkAudio::PendingBufferDeletes(), 1) << "the stopped ones' buffers wait for a flush";
    audio->PlaySample(looping, 7, 1);
    EXPECT_EQ(gxtkAudio::PendingBufferDeletes(), 0);
}

TEST_F(Channels, OutOfRangeChannelsAndNullSamplesAreRefused) {
    for (int ch : {-1, kAudioChannels, 1000}) {
        EXPECT_EQ(audio->PlaySample(shortSample, ch, 0), -1);
        EXPECT_EQ(audio->ChannelState(ch), kChannelStopped);
        audio->StopChannel(ch);
        audio->PauseChannel(ch);
        audio->ResumeChannel(ch);
        audio->SetVolume(ch, 1);
        audio->SetPan(ch, 1);
        audio->SetRate(ch, 1);
    }
    EXPECT_EQ(audio->PlaySample(nullptr, 0, 0), -1);
}

TEST_F(Channels, ModuleCallsGoThroughTheDevice) {
    EXPECT_EQ(ko_audio_PlaySound(nullptr, 0, 0), 0);
    EXPECT_EQ(ko_audio_PlaySound((new c_Sound)->m_new2(), 0, 0), 0);
    EXPECT_EQ(audio->ChannelState(0), kChannelStopped);
    EXPECT_EQ(ko_audio_LoadSound(TempPath("missing.wav").c_str()), nullptr);
    c_Sound* sound = ko_audio_LoadSound(shortWav.c_str());
    ASSERT_NE(sound, nullptr);
    ko_audio_PlaySound(sound, 9, 1);
    EXPECT_EQ(audio->ChannelState(9), kChannelPlaying);
    EXPECT_EQ(audio->channels[9].sample, sound->m_sample);
    ko_audio_StopChannel(9);
    EXPECT_EQ(audio->ChannelState(9), kChannelStopped);
    EXPECT_EQ(ko_audio_PlayMusic(musicOgg.c_str(), 0), 0);
    ko_audio_PauseMusic();
    EXPECT_EQ(audio->MusicState(), kChannelPaused);
    ko_audio_ResumeMusic();
    EXPECT_EQ(audio->MusicState(), kChannelPlaying);
    ko_audio_StopMusic();
    EXPECT_EQ(audio->MusicState(), kChannelStopped);
    EXPECT_EQ(ko_audio_PlayMusic(TempPath("missing.ogg").c_str(), 0), -1);
}

}  // namespace
