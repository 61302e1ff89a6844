// Real playback through OpenAL Soft's wave backend, which renders the mix into a WAV file in
// real time: each test opens a device, plays, closes it and reads back what was heard. Played
// sounds are short; the checks are on the captured sound, not on how long the calls took.
// Depends on: audio/audio_device.h, audio/audio.h, tests/audio support, runtime, gtest.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "audio/audio.h"
#include "audio/audio_device.h"
#include "tests/audio/audio_test_support.h"
#include "tests/audio/ogg_writer.h"
#include "tests/audio/test_host.h"

namespace {

constexpr int kRate = 22050;
constexpr int kAmplitude = 12000;
const double kPi = std::acos(-1.0);

std::string capturePath;
SoundFileHost* host;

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
        host = new SoundFileHost;
    }
    static void TearDownTestSuite() { unlink(capturePath.c_str()); }

    void SetUp() override {
        audio = new gxtkAudio;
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
    new SoundFileHost;
    gxtkAudio* audio = new gxtkAudio;
    ko_audio_SetAudioDevice(audio);
    std::string path = ToneFile("exit.wav", 0.2);
    audio->PlaySample(audio->LoadSample(path.c_str()), 0, 0);
    unlink(path.c_str());
    Sleep(0.3);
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
