// Playing music again and again holds one decoded track at a time: each new track (and each
// stop) lets go of the last track's buffer at once, instead of leaving it to the collector,
// which destroys dead objects only as later allocations pay for them (a game that allocates
// little then piles up one whole track per game played).
// Depends on: audio/audio_device.h, host/headless.h, tests/audio/ogg_writer.h,
// reliability_support.h, gtest.
#include <gtest/gtest.h>

#include <vector>

#include "audio/audio_device.h"
#include "host/headless.h"
#include "tests/audio/ogg_writer.h"
#include "tests/reliability/reliability_support.h"

namespace {

TEST(MusicMemory, EachTrackLetsGoOfTheLastOnesBuffer) {
    WorkDir dir;
    ASSERT_TRUE(WriteOggFile("tune.ogg", std::vector<float>(11025, 0.25f), 1, 22050));
    KoHeadlessGame host;  // reads the file; OpenAL on its silent backend
    gxtkAudio* audio = new gxtkAudio();
    gxtkChannel& music = audio->channels[kMusicChannel];
    for (int round = 0; round < 3; ++round) {
        gxtkSample* last = music.sample;
        ASSERT_EQ(audio->PlayMusic("./tune.ogg", 1), 0);
        ASSERT_NE(music.sample, nullptr);
        EXPECT_NE(music.sample->buffer, 0u);
        if (last) {
            EXPECT_EQ(last->buffer, 0u) << "round " << round;
        }
        EXPECT_EQ(gxtkAudio::PendingBufferDeletes(), 0) << "round " << round;
    }
    gxtkSample* last = music.sample;
    audio->StopMusic();
    EXPECT_EQ(last->buffer, 0u);
    EXPECT_EQ(music.sample, nullptr);
    EXPECT_EQ(audio->MusicState(), kChannelStopped);
    audio->CloseDevice();
}

}  // namespace
