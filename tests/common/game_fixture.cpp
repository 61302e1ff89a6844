// The game and shell tests' fixture (see game_fixture.h).
// Depends on: game_fixture.h, game_boot.h, audio/audio.h, tools/png/png_write.h.
#include "tests/common/game_fixture.h"

#include <vector>

#include "audio/audio.h"
#include "tests/common/game_boot.h"
#include "tools/png/png_write.h"

// The pixel buffer holds four bytes per pixel, all 255, so the picture is opaque white; for
// example, 2 x 3 pixels gives 24 bytes. The path is relative, so it lands under the test's scratch
// working directory.
void WriteDataPng(const std::string& name, int w, int h) {
    std::string file = "data/" + name;
    testfs::MakeParentFolders(file);
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4, 255);
    pngwrite::WriteFile(file, w, h, 4, pixels.data());
}

// Each recorder method only appends a DrawCall and returns 0, so tests read `calls` in drawing
// order.
int RecordingRenderer::DrawRect(float x, float y, float w, float h) {
    calls.push_back({"rect", x, y, w, h});
    return 0;
}
int RecordingRenderer::DrawOval(float x, float y, float w, float h) {
    calls.push_back({"oval", x, y, w, h});
    return 0;
}
int RecordingRenderer::DrawLine(float x1, float y1, float x2, float y2) {
    calls.push_back({"line", x1, y1, x2, y2});
    return 0;
}
int RecordingRenderer::DrawSurface(gxtkSurface*, float x, float y) {
    calls.push_back({"surface", x, y, 0, 0});
    return 0;
}
// The recorded w and h are the source width and height; srcx and srcy are dropped. The plain
// DrawSurface records 0, 0 instead.
int RecordingRenderer::DrawSurface2(gxtkSurface*, float x, float y, int, int, int srcw, int srch) {
    calls.push_back({"surface", x, y, static_cast<float>(srcw), static_cast<float>(srch)});
    return 0;
}

// The device size is set before BootGame, so the host's StartGame sees it. The hosts are listed in
// a static vector and never deleted.
void GameTest::Boot(int width, int height) {
    // Host games live until the process ends, as in the program; keeping them listed says so.
    static std::vector<KoHeadlessGame*>* hosts = new std::vector<KoHeadlessGame*>();
    host = new KoHeadlessGame();
    hosts->push_back(host);
    host->SetDeviceSize(width, height);
    app = testgame::BootGame(host);
}

// This installs a new recorder as the graphics device and returns it so the test can read its
// calls. It is not deleted here.
RecordingRenderer* GameTest::RecordRenderer() {
    RecordingRenderer* renderer = new RecordingRenderer(host);
    ko_graphics_SetGraphicsDevice(renderer);
    return renderer;
}

RecordingAudio* GameTest::RecordAudio() {
    RecordingAudio* audio = new RecordingAudio(host);
    ko_audio_SetAudioDevice(audio);
    return audio;
}
