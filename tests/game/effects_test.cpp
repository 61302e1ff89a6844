// Stars, points particles and the game-over panel: a busy particle table still scores, numbers
// rise and fade, stars wrap to the opposite edge with a fresh look, the star count only takes
// 1..499, the ordinals, and the panel's latch, box and timer. Depends on: tests/common/play_world.h, gtest.
#include <gtest/gtest.h>

#include <string>

#include "game/globals.h"
#include "tests/common/play_world.h"

using namespace play;

namespace {

float* Record(Array<float>& table, int i) {
    return &table[i * kRecordFloats];
}

int CountRects(c_MyApp* app) {
    int n = 0;
    for (int i = 0; i + 15 <= app->m_DrawCount; i += 15) n += app->m_DrawList[i] == -3717;
    return n;
}

TEST(Particles, PointsTakeTheHighestFreeRecordOrNoneWhenAllAreBusy) {
    PlayWorld& w = PlayWorld::Get();
    w.FlatRoom(1, 1);
    for (int i = 0; i <= 250; ++i) Record(w.app->m_Particles, i)[0] = kParticleKindPoints;
    Record(w.app->m_Particles, 17)[0] = 0;
    Record(w.app->m_Particles, 200)[0] = 0;

    w.app->p_Gimme(25, 100, 50);
    EXPECT_EQ(Record(w.app->m_Particles, 200)[0], kParticleKindPoints);
    EXPECT_EQ(Record(w.app->m_Particles, 200)[9], 25);
    EXPECT_EQ(Record(w.app->m_Particles, 17)[0], 0);
    w.app->p_Gimme(5, 100, 50);
    EXPECT_EQ(Record(w.app->m_Particles, 17)[0], kParticleKindPoints);

    w.app->p_Gimme(5, 100, 50);  // every record busy now
    EXPECT_EQ(w.app->m_Score, 35) << "the points still count";

    w.app->m_ParticleMax = -1;  // particles switched off
    w.app->p_Gimme(100, 0, 0);
    EXPECT_EQ(w.app->m_Score, 135);
}

TEST(Particles, PointsRiseAndAreFreedAfterAboutAHundredFrames) {
    PlayWorld& w = PlayWorld::Get();
    w.FlatRoom(1, 1);
    w.app->p_Gimme(5, 100, 50);
    float* p = Record(w.app->m_Particles, 250);
    int frames = 0;
    while (p[0] != 0 && frames < 200) {
        w.app->p_DoParticles();
        ++frames;
        if (frames == 4) {
            EXPECT_FLOAT_EQ(p[2], 49);
        }
    }
    EXPECT_GE(frames, 100);
    EXPECT_LE(frames, 102);
}

TEST(Stars, ResetTakesOnlyCountsFrom1To499) {
    PlayWorld& w = PlayWorld::Get();
    struct {
        int start, n, count;
    } cases[] = {{37, 0, 37}, {37, 500, 37}, {37, -1, 37}, {37, 499, 499}, {37, 1, 1}};
    for (const auto& t : cases) {
        w.app->m_StarCount = t.start;
        w.app->p_ResetStars(t.n);
        EXPECT_EQ(w.app->m_StarCount, t.count) << t.n;
    }
    // Records 0..count are scattered; the next one is left alone.
    for (int i = 0; i < 510; ++i) Record(w.app->m_Stars, i)[3] = -1;
    w.app->p_ResetStars(10);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_GE(Record(w.app->m_Stars, i)[3], 0.2f);
        EXPECT_LE(Record(w.app->m_Stars, i)[3], 0.8f);
    }
    EXPECT_EQ(Record(w.app->m_Stars, 11)[3], -1);
}

TEST(Stars, AStarLeavingTheLeftEdgeComesBackRight) {
    PlayWorld& w = PlayWorld::Get();
    overscan = 0;
    jscrw = 640;
    jscrh = 480;
    w.app->m_StarCount = 0;
    float* s = Record(w.app->m_Stars, 0);
    s[0] = 300;  // out of the frame range on purpose: a renewed frame is always below 256
    s[1] = -15.9f;
    s[2] = 1000;  // likewise far below the screen: a renewed height is on it
    s[3] = 0.5f;
    s[6] = 0;
    w.app->p_DoStars(-1, 0);
    EXPECT_FLOAT_EQ(s[1], -16.4f + 640 + 32);
    EXPECT_LT(s[0], 256);
    EXPECT_GE(s[2], -8);
    EXPECT_LE(s[2], 488);
    EXPECT_GE(s[3], 0.2f);
    EXPECT_LE(s[3], 0.8f);

    s[1] = 100;
    s[2] = 496.5f;
    s[3] = 0.5f;
    w.app->p_DoStars(0, 0.5f);
    EXPECT_FLOAT_EQ(s[2], 496.75f - 480 - 32) << "off the bottom, back at the top";
}

TEST(GameOver, Ordinals) {
    c_MyApp* app = PlayWorld::Get().app;
    const char* expected[] = {"", "1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th", ""};
    for (int n = 0; n <= 11; ++n) EXPECT_EQ(app->p_Nth(n).ToUtf8(), expected[n]) << n;
    EXPECT_EQ(app->p_Nth(-1).ToUtf8(), "");
}

TEST(GameOver, PanelHoldsTheControlsAndShowsANewHighscoreBox) {
    PlayWorld& w = PlayWorld::Get();
    c_MyApp* app = w.app;
    w.FlatRoom(1, 1);
    for (int i = 0; i < 150; ++i) app->m_HighScores[i] = 0;
    app->m_Difficulty = 1;
    for (int k = 0; k < 10; ++k) app->m_HighScores[k] = 1400 - 100 * k;  // a full list down to 500

    struct {
        int score, rects;
    } cases[] = {{400, 3}, {500, 3}, {501, 4}};  // a tie with the tenth goes below it: no place
    for (const auto& t : cases) {
        app->m_Score = t.score;
        app->p_MyNth();  // the place the game's end works out
        app->m_Mode = ids::kModeMenu;
        app->m_GameOverTimer = 10;
        app->m_KeyDelay = 0;
        app->m_InputLatch = 0;
        app->p_CLS2D(-3717, 0, 0, 0);
        app->p_GameOver();
        EXPECT_EQ(CountRects(app), t.rects) << t.score;
        EXPECT_EQ(app->m_KeyDelay, 1);
        EXPECT_EQ(app->m_InputLatch, 1);
        EXPECT_EQ(app->m_GameOverTimer, 8);
    }

    app->m_GameOverTimer = 0;
    app->m_KeyDelay = 0;
    app->p_CLS2D(-3717, 0, 0, 0);
    app->p_GameOver();
    EXPECT_EQ(app->m_DrawCount, 0) << "no panel once it has withdrawn";
    EXPECT_EQ(app->m_KeyDelay, 0);
    EXPECT_EQ(app->m_GameOverTimer, 0);
}

}  // namespace
