// The play tests' world: the windowless host running the real game, with a recording audio
// device so tests can ask which effects were played. Depends on: play_world.h, files.h,
// game_boot.h, recording_audio.h, host/headless.h, host/app.h, audio/audio.h.
#include "tests/common/play_world.h"

#include <algorithm>

#include "audio/audio.h"
#include "host/app.h"
#include "host/headless.h"
#include "tests/common/files.h"
#include "tests/common/game_boot.h"
#include "tests/common/recording_audio.h"

using namespace play;

namespace {
RecordingAudio* recorder = nullptr;
}  // namespace

PlayWorld& PlayWorld::Get() {
    static PlayWorld* world = new PlayWorld();
    return *world;
}

PlayWorld::PlayWorld() {
    testfs::EnterProcessScratchDir();
    host = new KoHeadlessGame();
    app = testgame::BootGame(host);
    host->RunRenders(1);  // the first picture sets the scale the pointer is measured with

    // Every effect number gets a sample of its own so the recorder can tell them apart.
    recorder = new RecordingAudio(host);
    recorder->app = app;
    gc_assign(ko_app__delegate->m_audio, static_cast<gxtkAudio*>(recorder));
    ko_audio_SetAudioDevice(recorder);
    for (int n = 0; n < app->m_Sounds.Length(); ++n) {
        gc_assign(app->m_Sounds[n], (new c_Sound())->m_new(new gxtkSample()));
    }
    app->m_Settings[5] = 1;  // effects and music on
}

const std::vector<int>& PlayWorld::Sounds() const {
    return recorder->played;
}
void PlayWorld::ClearSounds() {
    recorder->played.clear();
    recorder->calls.clear();
}
int PlayWorld::CountSound(int n) const {
    return int(std::count(Sounds().begin(), Sounds().end(), n));
}

void PlayWorld::SetClock(int ms) {
    host->SetMillisecs(ms);
}
void PlayWorld::Update(int frames) {
    host->RunUpdates(frames);
}
void PlayWorld::Hold(int key) {
    host->KeyDown(key);
}
void PlayWorld::Release(int key) {
    host->KeyUp(key);
}

void PlayWorld::NewGame(int ms, int difficulty) {
    SetClock(ms);
    app->m_Difficulty = difficulty;
    app->p_LoadGame();
}

void PlayWorld::FlatRoom(int column, int facing) {
    for (int c = kFirstReel; c <= kLastReel; ++c) {
        for (int r = 0; r < kReelRows; ++r) {
            int cell = (r + kReelRows * c) * kCellInts;
            for (int e = 0; e < kCellInts; ++e) app->m_Cells[cell + e] = 0;
            app->m_Cells[cell + kCellCode] = kGround;
        }
    }
    for (int i = 0; i < kReelSlots; ++i) {
        app->m_ReelPos[i] = 0;
        app->m_ReelFrac[i] = 0;
        app->m_ReelSpin[i] = 0;
    }
    for (int i = 0; i < kPlayerFloats; ++i) app->m_Players[i] = 0;
    app->m_Players[kHeroCol] = float(column);
    app->m_Players[kFacing] = float(facing);
    app->m_Players[kLives] = 3;
    for (int i = 0; i < app->m_Particles.Length(); ++i) app->m_Particles[i] = 0;
    app->m_ParticleMax = 250;
    app->m_Score = 0;
    app->m_ScoreShown = 0;
    app->m_GameOver = 0;
    app->m_GameOverTimer = 0;
    app->m_Paused = 0;
    app->m_KeyDelay = 0;
    app->m_Mode = ids::kModePlay;
    app->m_Settings[5] = 1;  // effects on, whatever a record test left there
    ClearSounds();
}

void PlayWorld::SetCell(int c, int r, int code) {
    app->p_isSet(c, r, code, kCellCode);
}
void PlayWorld::MarkCell(int c, int r) {
    app->p_isSet(c, r, 1, kCellMarked);
}

bool PlayWorld::ReelsAtRest() const {
    for (int i = 0; i < kReelSlots; ++i) {
        if (app->m_ReelSpin[i] != 0) return false;
    }
    return true;
}

void PlayWorld::Settle() {
    for (int i = 0; i < 400; ++i) {
        int state = HeroState();
        bool busy = state == kTurning || state == kWalking || state == kClimbUp || state == kClimbDown;
        if (!busy && ReelsAtRest()) break;
        Update();
    }
    Update();
}

void PlayWorld::Act(int key) {
    Hold(key);
    Update();
    Release(key);
    Settle();
}
