// Music memory stays flat: a track streams through a few buffers whatever its length, and each
// new track (and each stop) ends the last one's stream and frees its buffers at once, instead
// of leaving them to the collector, which destroys dead objects only as later allocations pay
// for them (a game that allocates little would then pile up one track per game played).
// Depends on: audio/audio_device.h, host/headless.h, tests/audio/ogg_writer.h,
// reliability_support.h, gtest.
#include <gtest/gtest.h>

#include <vector>

#include "audio/audio_device.h"
#include "host/headless.h"
#include "tests/audio/ogg_writer.h"
#include "tests/reliability/reliability_support.h"

namespace {

TEST(MusicMemory, EachTrackLetsGoOfTheLastOnesStream) {
    WorkDir dir;
    // Long enough that decoding it whole would take a hundred times the stream's buffers.
    ASSERT_TRUE(WriteOggFile("tune.ogg", std::vector<float>(30 * 8000, 0.25f), 1, 8000));
    KoHeadlessGame host;  // reads the file; OpenAL on its silent backend
    gxtkAudio* audio = new gxtkAudio(&host);
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(audio->PlayMusic("./tune.ogg", 1), 0);
        EXPECT_GT(audio->MusicBuffers(), 0) << "round " << round;
        EXPECT_LE(audio->MusicBuffers(), 4) << "round " << round;
        EXPECT_TRUE(audio->MusicThreadRunning()) << "round " << round;
        EXPECT_EQ(audio->channels[kMusicChannel].sample, nullptr) << "no whole-track sample";
        EXPECT_EQ(gxtkAudio::PendingBufferDeletes(), 0) << "round " << round;
    }
    audio->StopMusic();
    EXPECT_EQ(audio->MusicBuffers(), 0);
    EXPECT_FALSE(audio->MusicThreadRunning());
    EXPECT_EQ(audio->MusicState(), kChannelStopped);
    audio->CloseDevice();
}

}  // namespace
