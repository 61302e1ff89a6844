// Test support for the game: boots the real c_MyApp on the windowless host in a fresh working
// directory, writes small picture files for the loader, and records what reaches the renderer
// and the audio device. Depends on: host/headless.h, host/app.h, game/myapp.h,
// graphics/renderer.h, audio/audio_device.h, GoogleTest.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_device.h"
#include "game/globals.h"
#include "game/myapp.h"
#include "graphics/graphics.h"
#include "graphics/renderer.h"
#include "host/app.h"
#include "host/headless.h"

// A working directory of its own (the game keeps its state file there and reads ./data/).
class ScratchDir {
   public:
    ScratchDir();
    ~ScratchDir();
    std::string path;

   private:
    std::string previous_;
};

// Writes an opaque white PNG of w x h pixels to ./data/<name>, creating folders on the way.
void WriteDataPng(const std::string& name, int w, int h);

// The renderer's drawing calls in order; nothing is drawn.
struct DrawCall {
    std::string kind;  // "rect", "oval", "line", "surface"
    float x, y, w, h;
};

class RecordingRenderer : public gxtkGraphics {
   public:
    using gxtkGraphics::gxtkGraphics;
    std::vector<DrawCall> calls;
    int DrawRect(float x, float y, float w, float h) override;
    int DrawOval(float x, float y, float w, float h) override;
    int DrawLine(float x1, float y1, float x2, float y2) override;
    int DrawSurface(gxtkSurface* surface, float x, float y) override;
    int DrawSurface2(gxtkSurface* surface, float x, float y, int srcx, int srcy, int srcw, int srch) override;
};

// The audio calls the game makes, as text lines such as "stop 3", "play 3", "rate 3 1.0".
class RecordingAudio : public gxtkAudio {
   public:
    using gxtkAudio::gxtkAudio;
    std::vector<std::string> calls;
    int PlaySample(gxtkSample* sample, int channel, int flags) override;
    int StopChannel(int channel) override;
    int SetVolume(int channel, float volume) override;
    int SetPan(int channel, float pan) override;
    int SetRate(int channel, float rate) override;
    int PlayMusic(String path, int flags) override;
    int StopMusic() override;
};

// The real game on the windowless host: koInit, the application object, StartGame.
class GameTest : public ::testing::Test {
   protected:
    void SetUp() override {}
    void Boot(int width = 640, int height = 480);
    // Puts the game on no screen at all, so updates run input and overlays only.
    void Idle() { app->m_Mode = 0; }
    RecordingRenderer* RecordRenderer();
    RecordingAudio* RecordAudio();

    ScratchDir dir;
    KoHeadlessGame* host = nullptr;
    c_MyApp* app = nullptr;
};
