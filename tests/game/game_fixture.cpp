// Test support for the game (see game_fixture.h).
// Depends on: game_fixture.h, stb_image_write, POSIX.
#include "game_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "audio/audio.h"

// mkdtemp fills in the X's in place and creates the directory. getcwd with a null buffer allocates
// the path, which is copied and then freed. Failing to enter the new directory aborts the whole
// test process.
ScratchDir::ScratchDir() {
    char pattern[] = "/tmp/tumbletop-game-XXXXXX";
    path = mkdtemp(pattern);
    char* old = getcwd(nullptr, 0);
    previous_ = old;
    free(old);
    if (chdir(path.c_str()) != 0) abort();
}

// The previous directory is restored before the scratch directory is removed through the shell,
// with the path in single quotes.
ScratchDir::~ScratchDir() {
    if (chdir(previous_.c_str()) != 0) abort();
    std::string command = "rm -rf '" + path + "'";
    if (system(command.c_str()) != 0) abort();
}

// Every prefix ending at a slash is created in turn, so "a/b.png" makes "data" and then "data/a";
// mkdir errors for folders that already exist are ignored. Four bytes of 255 per pixel give opaque
// white RGBA.
void WriteDataPng(const std::string& name, int w, int h) {
    std::string file = "data/" + name;
    for (size_t slash = file.find('/'); slash != std::string::npos; slash = file.find('/', slash + 1)) {
        mkdir(file.substr(0, slash).c_str(), 0755);
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4, 255);
    stbi_write_png(file.c_str(), w, h, 4, pixels.data(), w * 4);
}

// Every drawing override records its arguments and returns 0 without drawing anything.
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
// The source width and height go into w and h; the source x and y are not recorded.
int RecordingRenderer::DrawSurface2(gxtkSurface*, float x, float y, int, int, int srcw, int srch) {
    calls.push_back({"surface", x, y, static_cast<float>(srcw), static_cast<float>(srch)});
    return 0;
}

namespace {
std::string Line(const char* what, int channel) {
    return std::string(what) + " " + std::to_string(channel);
}
// The value is printed with %g, so a rate of 1.0 is recorded as "rate 3 1".
std::string Line(const char* what, int channel, float v) {
    char buf[64];
    snprintf(buf, sizeof buf, "%s %d %g", what, channel, v);
    return buf;
}
}  // namespace

int RecordingAudio::PlaySample(gxtkSample*, int channel, int) {
    calls.push_back(Line("play", channel));
    return 0;
}
int RecordingAudio::StopChannel(int channel) {
    calls.push_back(Line("stop", channel));
    return 0;
}
int RecordingAudio::SetVolume(int channel, float volume) {
    calls.push_back(Line("volume", channel, volume));
    return 0;
}
int RecordingAudio::SetPan(int channel, float pan) {
    calls.push_back(Line("pan", channel, pan));
    return 0;
}
int RecordingAudio::SetRate(int channel, float rate) {
    calls.push_back(Line("rate", channel, rate));
    return 0;
}
int RecordingAudio::PlayMusic(String path, int flags) {
    calls.push_back("music " + path.ToUtf8() + " " + std::to_string(flags));
    return 0;
}
int RecordingAudio::StopMusic() {
    calls.push_back("stopmusic");
    return 0;
}

// The device size is set before koInit and before the application object exists, so creation
// already sees it when it picks the resolution class. Neither the host nor the application object
// is ever deleted.
void GameTest::Boot(int width, int height) {
    // Host games live until the process ends, as in the program; keeping them listed says so.
    static std::vector<KoHeadlessGame*>* hosts = new std::vector<KoHeadlessGame*>();
    host = new KoHeadlessGame();
    hosts->push_back(host);
    host->SetDeviceSize(width, height);
    koInit(ko_game_Init);
    app = new c_MyApp();
    app->m_new();
    host->StartGame();
}

// This replaces the boot-time graphics device and passes the fixture's host, so it only works
// after Boot; the renderer is never freed.
RecordingRenderer* GameTest::RecordRenderer() {
    RecordingRenderer* renderer = new RecordingRenderer(host);
    ko_graphics_SetGraphicsDevice(renderer);
    return renderer;
}

// Like RecordRenderer, this must follow Boot, and it only captures audio calls made after it
// replaces the device.
RecordingAudio* GameTest::RecordAudio() {
    RecordingAudio* audio = new RecordingAudio(host);
    ko_audio_SetAudioDevice(audio);
    return audio;
}
