// Sound playback as the audio device sees it: the sound option table, the ring of 24 effect
// channels, effects that failed to load, and tunes replacing each other.
// Depends on: tests/common/game_fixture.h.
#include "tests/common/game_fixture.h"

#include <sys/stat.h>

#include <algorithm>

namespace {

// Checks what the game's sound calls send to the audio device: each test boots, installs a
// recording device, makes the calls and compares the logged call strings.
class SoundTest : public GameTest {};

struct OptionCase {
    int option;
    bool effects, music;
};

const OptionCase kOptions[] = {
    {0, false, false}, {1, true, true}, {2, true, false}, {3, false, true}, {7, false, false},
};

TEST_F(SoundTest, SoundOptionGatesEffectsAndMusic) {
    Boot();
    for (const OptionCase& c : kOptions) {
        // A fresh recorder per case keeps earlier cases' calls out of the checks.
        RecordingAudio* audio = RecordAudio();
        app->m_MusicOn = 0;
        // Slot 5 holds the sound option; per the table, 1 plays both, 2 effects only, 3 music
        // only, and 0 or 7 neither.
        app->m_Settings[5] = c.option;
        app->p_PlaySFX(3, 1, 1, 0);
        app->p_PlayTune("Zavezoviv", 1);
        // An effect counts as played when any "stop " call appears, because a play first stops its
        // channel.
        bool effect = std::any_of(audio->calls.begin(), audio->calls.end(),
                                  [](const std::string& call) { return call.rfind("stop ", 0) == 0; });
        bool music = std::find(audio->calls.begin(), audio->calls.end(),
                               "music vesper://data/sfx/Zavezoviv.ogg 1") != audio->calls.end();
        EXPECT_EQ(effect, c.effects) << "option " << c.option;
        EXPECT_EQ(music, c.music) << "option " << c.option;
        EXPECT_EQ(app->m_MusicOn, c.music ? 1 : 0) << "option " << c.option;
        // The ring position carries over between cases, so it is put back to the same start each
        // time.
        app->m_SfxChannel = 0;
    }
}

TEST_F(SoundTest, EffectsGoRoundTwentyFourChannels) {
    Boot();
    RecordingAudio* audio = RecordAudio();
    for (int i = 0; i < 25; ++i) app->p_PlaySFX(2, 1, 1, 0);
    // The first effect went to channel 1; the 25th stops it there before taking it over.
    std::vector<std::string> stops;
    for (const std::string& call : audio->calls)
        if (call.rfind("stop ", 0) == 0) stops.push_back(call);
    ASSERT_EQ(stops.size(), 25u);
    EXPECT_EQ(stops[0], "stop 1");
    EXPECT_EQ(stops[22], "stop 23");
    // The ring wraps after channel 23: effect i (from 0) takes channel (i + 1) mod 24, so i = 23
    // takes 0 and i = 24 takes 1.
    EXPECT_EQ(stops[23], "stop 0");
    EXPECT_EQ(stops[24], "stop 1");
}

TEST_F(SoundTest, AnEffectThatFailedToLoadStillSetsItsChannel) {
    Boot();
    RecordingAudio* audio = RecordAudio();
    app->p_LoadSFX(42);  // no such file
    EXPECT_EQ(app->m_Sounds[42], nullptr);
    app->p_PlaySFX(42, 0.8f, 0.5f, 0.25f);
    // With no sound loaded, the channel still gets stop, rate, volume and pan from the arguments,
    // in that order, and no play call follows.
    const std::vector<std::string> expected = {"stop 1", "rate 1 0.8", "volume 1 0.5", "pan 1 0.25"};
    EXPECT_EQ(audio->calls, expected);
}

TEST_F(SoundTest, ANewTuneStopsTheOldOneEvenWhenItMayNotPlay) {
    Boot();
    RecordingAudio* audio = RecordAudio();
    app->p_PlayTune("One", 1);
    // Option 2 allows effects only, so "Two" may not play, yet the old tune is still stopped and
    // m_MusicOn is cleared.
    app->m_Settings[5] = 2;
    app->p_PlayTune("Two", 0);
    const std::vector<std::string> expected = {"music vesper://data/sfx/One.ogg 1", "stopmusic"};
    EXPECT_EQ(audio->calls, expected);
    EXPECT_EQ(app->m_MusicOn, 0);
}

TEST_F(SoundTest, EffectFilesAreNamedWithThreeDigits) {
    Boot();
    for (const char* name : {"sfx/003.wav", "sfx/012.wav"}) {
        std::string file = std::string("data/") + name;
        // The second pass makes the same folders again; the result of mkdir is not checked.
        mkdir("data", 0755);
        mkdir("data/sfx", 0755);
        // A minimal PCM file: 8-bit mono, 4 samples.
        const unsigned char wav[] = {'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W', 'A', 'V', 'E',
                                     'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,   1,   0,
                                     0x40, 0x1F, 0,   0,   0x40, 0x1F, 0, 0, 1,   0,   8,   0,
                                     'd',  'a',  't', 'a', 4,    0,    0, 0, 128, 128, 128, 128};
        FILE* f = fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(wav, 1, sizeof wav, f);
        fclose(f);
    }
    // The loads succeed only if slot 3 reads "003.wav" and slot 12 reads "012.wav".
    app->p_LoadSFX(3);
    app->p_LoadSFX(12);
    EXPECT_NE(app->m_Sounds[3], nullptr);
    EXPECT_NE(app->m_Sounds[12], nullptr);
}

}  // namespace
