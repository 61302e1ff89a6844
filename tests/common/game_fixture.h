// The game and shell tests' fixture: the real c_MyApp booted on the windowless host in a fresh
// working directory, small picture files for the loader, and recorders of what reaches the
// renderer and the audio device. Depends on: files.h, game_boot.h, recording_audio.h,
// host/headless.h, game/myapp.h, graphics/renderer.h, GoogleTest.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/globals.h"
#include "game/myapp.h"
#include "graphics/graphics.h"
#include "graphics/renderer.h"
#include "host/app.h"
#include "host/headless.h"
#include "tests/common/files.h"
#include "tests/common/recording_audio.h"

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

// The real game on the windowless host: koInit, the application object, StartGame.
class GameTest : public ::testing::Test {
   protected:
    void SetUp() override {}
    void Boot(int width = 640, int height = 480);
    // Puts the game on no screen at all, so updates run input and overlays only.
    void Idle() { app->m_Mode = 0; }
    RecordingRenderer* RecordRenderer();
    RecordingAudio* RecordAudio();

    testfs::ScratchDir dir;  // a working directory of its own for each test
    KoHeadlessGame* host = nullptr;
    c_MyApp* app = nullptr;
};
