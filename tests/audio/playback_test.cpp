// Real playback through OpenAL Soft's wave backend, which renders the mix into a WAV file in
// real time: each test opens a device, plays, closes it and reads back what was heard. Played
// sounds are short; the checks are on the captured sound, not on how long the calls took.
// Depends on: audio/audio_device.h, audio/audio.h, tests/audio support, runtime, gtest.
#include <gtest/gtest.h>
#include <AL/al.h>
#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "audio/audio.h"
#include "audio/audio_device.h"
#include "audio/sound_data.h"
#include "tests/audio/audio_test_support.h"
#include "tests/audio/ogg_writer.h"
#include "tests/audio/test_port.h"

namespace {

constexpr int kRate = 22050;
constexpr int kAmplitude = 12000;
const double kPi = std::acos(-1.0);

std::string capturePath;
SoundFilePort* port;

int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

void Sleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// A mono 440 Hz tone of `seconds` written as a WAV file; returns its path.
std::string ToneFile(const std::string& name, double seconds) {
    std::string path = TempPath(name);
    WriteFile(path, WavBytes(Tone(static_cast<int>(seconds * kRate), 1, 440, kRate, kAmplitude), 1, kRate));
    return path;
}

class Playback : public ::testing::Test {
   protected:
    static void SetUpTestSuite() {
        capturePath = TempPath("capture.wav");
        UseOpenAlConfig(WaveBackendConfig(capturePath));
        port = new SoundFilePort;
    }
    static void TearDownTestSuite() { unlink(capturePath.c_str()); }

    void SetUp() override {
        audio = new gxtkAudio(port);
        ko_audio_SetAudioDevice(audio);
        ASSERT_NE(audio->alcContext, nullptr);
    }
    // Closes the device (which finishes the capture file) and reads it back.
    Capture Finish() {
        audio->CloseDevice();
        ko_audio_SetAudioDevice(nullptr);
        Capture capture;
        EXPECT_TRUE(ReadCapture(capturePath, &capture));
        EXPECT_EQ(capture.rate, kRate);
        return capture;
    }
    gxtkSample* Load(const std::string& name, double seconds) {
        std::string path = ToneFile(name, seconds);
        gxtkSample* sample = audio->LoadSample(path.c_str());
        unlink(path.c_str());  // the device holds its own copy
        EXPECT_NE(sample, nullptr);
        return sample;
    }

    gxtkAudio* audio = nullptr;
};

TEST_F(Playback, EffectIsHeardForItsLength) {
    gxtkSample* tone = Load("tone.wav", 0.3);
    ASSERT_EQ(audio->PlaySample(tone, 0, 0), 0);
    Sleep(0.6);
    EXPECT_EQ(audio->ChannelState(0), kChannelStopped);
    Capture c = Finish();
    EXPECT_NEAR(c.SoundingSeconds(), 0.3, 0.05);
    EXPECT_GT(c.LeftLevel(0, c.Seconds()), 500);
    EXPECT_NEAR(c.LeftLevel(0, c.Seconds()), c.RightLevel(0, c.Seconds()), 100) << "unpanned is centred";
}

TEST_F(Playback, PanMovesTheSoundLeftAndRight) {
    struct {
        float pan;
        bool left;
    } cases[] = {{static_cast<float>(-kPi / 2), true}, {static_cast<float>(kPi / 2), false}};
    for (const auto& p : cases) {
        SCOPED_TRACE(p.pan);
        if (!audio) SetUp();
        gxtkSample* tone = Load("pan.wav", 0.2);
        audio->SetPan(4, p.pan);  // set before playing: stays on the channel
        audio->PlaySample(tone, 4, 0);
        Sleep(0.4);
        Capture c = Finish();
        audio = nullptr;
        double left = c.LeftLevel(0, c.Seconds()), right = c.RightLevel(0, c.Seconds());
        double loud = p.left ? left : right, quiet = p.left ? right : left;
        EXPECT_GT(loud, 500);
        EXPECT_LT(quiet, loud / 10);
    }
}

TEST_F(Playback, LoopKeepsSoundingUntilStopped) {
    gxtkSample* blip = Load("blip.wav", 0.05);
    audio->PlaySample(blip, 1, 1);
    Sleep(0.4);
    EXPECT_EQ(audio->ChannelState(1), kChannelPlaying);
    audio->StopChannel(1);
    Sleep(0.3);
    Capture c = Finish();
    std::vector<Capture::Run> runs = c.Runs();
    ASSERT_FALSE(runs.empty());
    EXPECT_GT(runs[0].length, 0.3) << "far longer than one 50 ms pass";
    EXPECT_LT(c.SoundingSeconds(), c.Seconds() - 0.2) << "silent after StopChannel";
    EXPECT_LT(c.LeftLevel(c.Seconds() - 0.15, c.Seconds()), 50);
}

TEST_F(Playback, SuspendSilencesAndResumeCarriesOn) {
    gxtkSample* tone = Load("long.wav", 1.5);
    audio->PlaySample(tone, 2, 0);
    Sleep(0.15);
    audio->Suspend();
    EXPECT_EQ(audio->ChannelState(2), kChannelPlaying) << "suspending keeps the channel state";
    Sleep(0.35);
    audio->Resume();
    Sleep(0.2);
    audio->StopChannel(2);
    Sleep(0.1);
    Capture c = Finish();
    std::vector<Capture::Run> runs = c.Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_GT(runs[1].start - (runs[0].start + runs[0].length), 0.25) << "a silent gap while suspended";
}

TEST_F(Playback, ReplayingAChannelRestartsTheSound) {
    gxtkSample* tone = Load("second.wav", 1.0);
    audio->PlaySample(tone, 3, 0);
    Sleep(0.2);
    audio->PlaySample(tone, 3, 0);
    Sleep(1.3);
    Capture c = Finish();
    // Restarted: heard for longer than the sound itself, and never two copies at once.
    EXPECT_GT(c.SoundingSeconds(), 1.12);
    EXPECT_LT(Peak(c.left), kAmplitude);
}

TEST_F(Playback, MusicFromAnOggFilePlaysOnTheMusicChannel) {
    std::string path = TempPath("music.ogg");
    std::vector<float> pcm(2 * kRate / 2);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = 0.4f * std::sin(2 * kPi * 330 * (i / 2) / kRate);
    ASSERT_TRUE(WriteOggFile(path, pcm, 2, kRate));
    ASSERT_EQ(ko_audio_PlayMusic(path.c_str(), 0), 0);
    EXPECT_EQ(audio->MusicState(), kChannelPlaying);
    for (int ch = 0; ch < kEffectChannels; ++ch) EXPECT_EQ(audio->ChannelState(ch), kChannelStopped);
    Sleep(0.7);
    Capture c = Finish();
    unlink(path.c_str());
    EXPECT_NEAR(c.SoundingSeconds(), 0.5, 0.06);
}

// ---------------------------------------------------------------------------- streamed music

// A stereo track of `seconds` with something different in every part: two sines per side whose
// pitches drift, so any piece out of place, lost or played twice shows up. It starts loud, so
// that the first sounding sample of a capture marks where the track began.
std::string MusicFile(const std::string& name, double seconds) {
    std::string path = TempPath(name);
    int frames = static_cast<int>(seconds * kRate);
    std::vector<float> pcm(2 * frames);
    for (int i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / kRate;
        pcm[2 * i] = 0.3f * std::cos(2 * kPi * (220 + 40 * t) * t) + 0.1f * std::sin(2 * kPi * 1250 * t);
        pcm[2 * i + 1] = 0.25f * std::cos(2 * kPi * (330 - 30 * t) * t) + 0.1f * std::sin(2 * kPi * 910 * t);
    }
    EXPECT_TRUE(WriteOggFile(path, pcm, 2, kRate));
    return path;
}

// The track decoded whole, as the whole-file loader gives it.
std::vector<int16_t> Decoded(const std::string& path) {
    int length = 0, channels = 0, format = 0, hertz = 0;
    unsigned char* data = ko_audio_LoadAudioPath(path.c_str(), &length, &channels, &format, &hertz);
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(hertz, kRate);
    std::vector<int16_t> pcm;
    if (data) pcm.assign(reinterpret_cast<int16_t*>(data), reinterpret_cast<int16_t*>(data) + 2 * length);
    free(data);
    return pcm;
}

// The first frame of a capture louder than a quiet floor: where the track began.
size_t FirstSounding(const Capture& c) {
    for (size_t i = 0; i < c.left.size(); ++i) {
        if (std::abs(c.left[i]) > 300 || std::abs(c.right[i]) > 300) return i;
    }
    return c.left.size();
}

// The largest difference between `count` captured frames from `from` on and the track's frames
// from `at` on, the track repeating (a looping track) or ending in silence.
int LargestDifference(const Capture& c, size_t from, const std::vector<int16_t>& track, size_t at,
                      size_t count, bool loops) {
    size_t frames = track.size() / 2;
    int worst = 0;
    for (size_t i = 0; i < count && from + i < c.left.size(); ++i) {
        size_t j = at + i;
        bool inside = loops || j < frames;
        int left = inside ? track[2 * (j % frames)] : 0, right = inside ? track[2 * (j % frames) + 1] : 0;
        worst = std::max({worst, std::abs(c.left[from + i] - left), std::abs(c.right[from + i] - right)});
    }
    return worst;
}

// Where the track's first loud frame sits in the track itself (its opening frames are quiet
// for a moment as the encoder's window opens).
size_t FirstLoud(const std::vector<int16_t>& track) {
    for (size_t i = 0; 2 * i < track.size(); ++i) {
        if (std::abs(track[2 * i]) > 300 || std::abs(track[2 * i + 1]) > 300) return i;
    }
    return 0;
}

// Streamed in quarter-second pieces, the music is heard exactly as the old way of playing it
// (decoded whole into one buffer on the music channel) over its first seconds: the same
// samples, within the rounding of the mixer, across every piece boundary.
TEST_F(Playback, StreamedMusicSoundsLikeTheWholeFilePlayedAtOnce) {
    const double kSeconds = 2.2;
    std::string path = MusicFile("same.ogg", kSeconds);
    std::vector<int16_t> track = Decoded(path);
    Capture captures[2];
    for (int streamed = 0; streamed < 2; ++streamed) {
        if (!audio) SetUp();
        if (streamed) {
            ASSERT_EQ(audio->PlayMusic(path.c_str(), 0), 0);
            EXPECT_TRUE(audio->MusicThreadRunning());
            EXPECT_LE(audio->MusicBuffers(), 4) << "a few buffers, however long the track";
        } else {
            ASSERT_EQ(audio->PlaySample(audio->LoadSample(path.c_str()), kMusicChannel, 0), 0);
        }
        Sleep(kSeconds + 0.3);
        EXPECT_EQ(audio->MusicState(), kChannelStopped) << "played to its end";
        captures[streamed] = Finish();
        audio = nullptr;
    }
    unlink(path.c_str());
    size_t loud = FirstLoud(track);
    size_t count = track.size() / 2 - loud;
    for (int streamed = 0; streamed < 2; ++streamed) {
        SCOPED_TRACE(streamed ? "streamed" : "whole");
        const Capture& c = captures[streamed];
        size_t start = FirstSounding(c);
        ASSERT_LT(start + count, c.left.size());
        EXPECT_LE(LargestDifference(c, start, track, loud, count + kRate / 4, false), 2)
            << "every sample of the track as decoded, then silence";
    }
}

// A looping track runs on into its start with nothing lost, doubled or inserted at the loop
// point: the capture across two loop points is the track over and over, sample for sample, so
// the seam sounds exactly as the track's own end and start meet (the game's tune is written to
// meet itself smoothly).
TEST_F(Playback, LoopingMusicRunsOnIntoItsStartSeamlessly) {
    const double kSeconds = 0.7;  // not a whole number of pieces: the loop point falls inside one
    std::string path = MusicFile("loop.ogg", kSeconds);
    std::vector<int16_t> track = Decoded(path);
    ASSERT_EQ(audio->PlayMusic(path.c_str(), 1), 0);
    Sleep(2.5 * kSeconds + 0.2);
    EXPECT_EQ(audio->MusicState(), kChannelPlaying);
    audio->StopMusic();
    EXPECT_FALSE(audio->MusicThreadRunning());
    Capture c = Finish();
    unlink(path.c_str());
    size_t loud = FirstLoud(track), frames = track.size() / 2;
    size_t start = FirstSounding(c);
    size_t count = static_cast<size_t>(2.3 * frames);
    ASSERT_LT(start + count, c.left.size());
    EXPECT_LE(LargestDifference(c, start, track, loud, count, true), 2);
}

// Pausing, suspending and resuming a streamed track hold it where it is: what is heard, with
// the pauses taken out, is still the track in order.
TEST_F(Playback, PausedAndSuspendedMusicCarriesOnWhereItStopped) {
    const double kSeconds = 1.6;
    std::string path = MusicFile("pause.ogg", kSeconds);
    std::vector<int16_t> track = Decoded(path);
    ASSERT_EQ(audio->PlayMusic(path.c_str(), 0), 0);
    Sleep(0.3);
    audio->PauseMusic();
    EXPECT_EQ(audio->MusicState(), kChannelPaused);
    Sleep(0.6);  // longer than the queue holds: nothing may be lost meanwhile
    audio->ResumeMusic();
    Sleep(0.3);
    audio->Suspend();
    Sleep(0.6);
    audio->Resume();
    Sleep(kSeconds);
    EXPECT_EQ(audio->MusicState(), kChannelStopped);
    Capture c = Finish();
    unlink(path.c_str());
    std::vector<Capture::Run> runs = c.Runs(50);
    ASSERT_EQ(runs.size(), 3u) << "heard in three stretches";
    double heard = 0;
    for (const Capture::Run& run : runs) heard += run.length;
    EXPECT_NEAR(heard, kSeconds, 0.08) << "the whole track, nothing lost or repeated";
}

// ---------------------------------------------------------------------------- music that ran dry

// CPU seconds the music stream's thread has used, from the thread's own counters (the thread
// names itself); -1 when there is no such thread.
double MusicThreadCpuSeconds() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return -1;
    double seconds = -1;
    while (dirent* entry = readdir(tasks)) {
        std::string task = std::string("/proc/self/task/") + entry->d_name;
        std::ifstream comm(task + "/comm");
        std::string name;
        if (!std::getline(comm, name) || name != "tt-music") continue;
        std::ifstream stat(task + "/stat");
        std::string line;
        std::getline(stat, line);
        std::istringstream fields(line.substr(line.rfind(')') + 2));  // after "pid (name) "
        std::string field;
        long long ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14 || i == 15) ticks += std::stoll(field);  // utime, stime
        }
        seconds = static_cast<double>(ticks) / sysconf(_SC_CLK_TCK);
    }
    closedir(tasks);
    return seconds;
}

// The first frame from `from` on where both channels stay silent (the mixer's dither aside)
// for `frames` frames.
size_t SilenceFrom(const Capture& c, size_t from, size_t frames) {
    size_t quiet = 0;
    for (size_t i = from; i < c.left.size(); ++i) {
        quiet = (std::abs(c.left[i]) <= 2 && std::abs(c.right[i]) <= 2) ? quiet + 1 : 0;
        if (quiet == frames) return i + 1 - frames;
    }
    return c.left.size();
}

// The first loud frame from `from` on.
size_t LoudFrom(const Capture& c, size_t from) {
    while (from < c.left.size() && std::abs(c.left[from]) <= 300 && std::abs(c.right[from]) <= 300) ++from;
    return from;
}

// Where in the track the capture from `from` on continues: the first offset at or after `at`
// (up to `span` frames further) whose next frames the capture matches; SIZE_MAX when none.
size_t TrackOffsetOf(const Capture& c, size_t from, const std::vector<int16_t>& track, size_t at, size_t span,
                     bool loops) {
    const size_t kProbe = 400;
    for (size_t j = at; j <= at + span; ++j) {
        if (LargestDifference(c, from, track, j, kProbe, loops) <= 2) return j;
    }
    return SIZE_MAX;
}

// A track that runs dry is heard again as soon as the stream can feed it, from where the
// decoder is, with nothing of it lost or repeated when it ran dry by itself; and the stream's
// thread idles meanwhile instead of taking back and refilling a stopped source without end.
// The cases: its reads held up well past the queue's length (a disk waking up), for a looping
// and a play-once track; its source stopped behind the game's back; and a track started while
// the game was suspended.
TEST_F(Playback, MusicThatRanDryPlaysOnAndTheThreadIdles) {
    enum Trouble { kStall, kStoppedBehindItsBack, kStartedSuspended };
    struct Case {
        const char* name;
        Trouble trouble;
        bool loop;
        double seconds;
    } cases[] = {
        {"reads stalled, looping", kStall, true, 2.2},
        {"reads stalled, play once", kStall, false, 4.0},
        {"stopped behind its back", kStoppedBehindItsBack, true, 2.2},
        {"started while suspended", kStartedSuspended, true, 2.2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (!audio) SetUp();
        std::string path = MusicFile("dry.ogg", k.seconds);
        std::vector<int16_t> track = Decoded(path);
        if (k.trouble == kStartedSuspended) audio->Suspend();
        ASSERT_EQ(audio->PlayMusic(path.c_str(), k.loop ? 1 : 0), 0);
        Sleep(0.4);
        switch (k.trouble) {
            case kStall:
                port->gate.Hold();
                for (int i = 0; i < 400 && port->gate.Stalled() == 0; ++i) Sleep(0.01);
                ASSERT_GT(port->gate.Stalled(), 0) << "a read was held up";
                Sleep(1.5);  // past the queue's length: the source runs dry
                port->gate.Release();
                break;
            case kStoppedBehindItsBack:
                alSourceStop(audio->channels[kMusicChannel].source);
                break;
            case kStartedSuspended:
                EXPECT_EQ(audio->MusicState(), kChannelPlaying);
                audio->Resume();
                break;
        }
        double cpuBefore = MusicThreadCpuSeconds();
        Sleep(1.0);
        double cpuAfter = MusicThreadCpuSeconds();
        EXPECT_EQ(audio->MusicState(), kChannelPlaying);
        if (!k.loop) Sleep(k.seconds);
        EXPECT_EQ(audio->MusicState(), k.loop ? kChannelPlaying : kChannelStopped);
        audio->StopMusic();
        Capture c = Finish();
        audio = nullptr;
        unlink(path.c_str());
        EXPECT_GE(cpuBefore, 0) << "the music thread is there";
        EXPECT_LT(cpuAfter - cpuBefore, 0.25) << "the thread sleeps between passes";

        size_t loud = FirstLoud(track), frames = track.size() / 2;
        size_t start = FirstSounding(c);
        ASSERT_LT(start, c.left.size()) << "heard at all";
        size_t atTrack = loud;
        if (k.trouble != kStartedSuspended) {
            size_t gap = SilenceFrom(c, start, 32);
            ASSERT_LT(gap, c.left.size()) << "a gap where it ran dry";
            EXPECT_LE(LargestDifference(c, start, track, loud, gap - start, k.loop), 2) << "before the gap";
            size_t resumed = LoudFrom(c, gap);
            ASSERT_LT(resumed + kRate / 2, c.left.size()) << "heard again";
            size_t played = loud + (gap - start);
            atTrack = TrackOffsetOf(c, resumed, track, played, 2 * kRate, k.loop);
            ASSERT_NE(atTrack, SIZE_MAX) << "goes on with the track's later samples";
            // Ran dry by itself, it goes on at the very next sample (give or take the quiet
            // frames on either side of the gap); a lost piece would be thousands of frames.
            if (k.trouble == kStall) EXPECT_LT(atTrack - played, 200u) << "nothing lost";
            start = resumed;
        }
        size_t count = k.loop ? static_cast<size_t>(0.8 * kRate) : frames - atTrack + kRate / 4;
        ASSERT_LT(start + count, c.left.size());
        EXPECT_LE(LargestDifference(c, start, track, atTrack, count, k.loop), 2)
            << "the track's next samples, " << (k.loop ? "on and on" : "to its end, then silence");
    }
}

TEST_F(Playback, VolumeSetBeforePlayingApplies) {
    double level[2];
    for (int quiet = 0; quiet < 2; ++quiet) {
        if (!audio) SetUp();
        std::string path = ToneFile("vol.wav", 0.2);
        c_Sound* sound = ko_audio_LoadSound(path.c_str());
        unlink(path.c_str());
        ASSERT_NE(sound, nullptr);
        if (quiet) ko_audio_SetChannelVolume(6, 0.25f);
        ko_audio_PlaySound(sound, 6, 0);
        Sleep(0.4);
        Capture c = Finish();
        audio = nullptr;
        level[quiet] = Peak(c.left);
    }
    EXPECT_GT(level[0], 2000);
    EXPECT_NEAR(level[1] / level[0], 0.25, 0.02);
}

// The game leaves through exit() from wherever it is (F3, the close button, the menu's back). The
// child half of the test below: it plays a tone and exits with the device still open.
TEST(PlaybackExit, ChildPlaysAndExits) {
    const char* capture = std::getenv("TT_EXIT_CAPTURE");
    if (!capture) GTEST_SKIP() << "runs only as the child of ExitClosesTheDeviceAndFinishesTheCapture";
    UseOpenAlConfig(WaveBackendConfig(capture));
    gxtkAudio* audio = new gxtkAudio(new SoundFilePort);
    ko_audio_SetAudioDevice(audio);
    std::string path = ToneFile("exit.wav", 0.2);
    audio->PlaySample(audio->LoadSample(path.c_str()), 0, 0);
    unlink(path.c_str());
    // Music streams as the game leaves, its thread refilling the queue (the game quits with F3
    // in the middle of play).
    std::string tune = MusicFile("exit.ogg", 3.0);
    if (audio->PlayMusic(tune.c_str(), 1) != 0) std::exit(5);
    Sleep(0.3);
    unlink(tune.c_str());
    std::exit(0);
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

uint32_t Le32(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
           static_cast<uint8_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

// At exit the device and its context are closed: OpenAL Soft has nothing to complain about, and
// the capture's RIFF and data sizes are filled in.
TEST(PlaybackExit, ExitClosesTheDeviceAndFinishesTheCapture) {
    std::string capture = TempPath("exit_capture.wav"), errors = TempPath("exit_errors.txt");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("TT_EXIT_CAPTURE", capture.c_str(), 1);
        if (!freopen(errors.c_str(), "w", stderr)) _exit(126);
        execl("/proc/self/exe", "playback_test", "--gtest_filter=PlaybackExit.ChildPlaysAndExits",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadWhole(errors);
    EXPECT_EQ(ReadWhole(errors).find("not closed"), std::string::npos) << ReadWhole(errors);
    std::string wav = ReadWhole(capture);
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(Le32(wav, 4), wav.size() - 8) << "RIFF size";
    size_t data = wav.find("data");
    ASSERT_NE(data, std::string::npos);
    EXPECT_EQ(Le32(wav, data + 4), wav.size() - data - 8) << "data size";
    Capture c;
    ASSERT_TRUE(ReadCapture(capture, &c));
    EXPECT_GT(Peak(c.left), 2000) << "the tone was heard before the exit";
    unlink(capture.c_str());
    unlink(errors.c_str());
}

}  // namespace
