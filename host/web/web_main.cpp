// The page's start-up of Tumbletop: the browser host, the collector, the framework's and game's
// globals, the game's application, then the frames. The one file of the browser host that
// knows the game: it hands the game's init to koInit, creates its application, tells it what
// fullscreen the browser granted and answers the page's probe with the game's state.
// Depends on host/web/web_game.h, host/app.h, audio/audio.h, the game (game/globals.h,
// game/myapp.h) and Emscripten.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "audio/audio.h"
#include "game/globals.h"
#include "game/myapp.h"
#include "host/app.h"
#include "host/web/web_game.h"

namespace {
// The page's storage folder (mounted and filled by the page before the program starts): the
// record is saved in the working directory.
const char* const kRecordFolder = "/record";

c_MyApp* app = nullptr;
KoWebGame* game = nullptr;
// The browser grants fullscreen (or leaves it, on its own Escape) after the game asked, so the
// options box's entry learns what the screen shows from the browser's answer.
EM_BOOL OnFullscreenChange(int, const EmscriptenFullscreenChangeEvent* e, void*) {
    if (app) app->m_Fullscreen = e->isFullscreen ? 1 : 0;
    return EM_FALSE;
}
}  // namespace

extern "C" {

// The game's state for the page's test probe, as one JSON object; the page adds what only it
// knows (the sound output's state).
EMSCRIPTEN_KEEPALIVE const char* tumbletop_probe() {
    static std::string json;
    int mode = app ? app->m_Mode : 0;
    int score = app ? app->m_Score : 0;
    int platform = app ? app->m_Platform : 0;
    bool padShown = OnScreenControls == 1 && mode > ids::kModeStart;
    int music = ko_audio_device ? ko_audio_device->MusicState() : 0;
    char text[256];
    snprintf(text, sizeof text,
             "{\"mode\":%d,\"score\":%d,\"padShown\":%s,\"suspended\":%s,\"platform\":%d,\"frames\":%d,"
             "\"musicState\":%d}",
             mode, score, padShown ? "true" : "false", game && game->Suspended() ? "true" : "false", platform,
             game ? game->FramesRendered() : 0, music);
    json = text;
    return json.c_str();
}

}  // extern "C"

int main() {
    if (chdir(kRecordFolder) != 0) koPrint("Tumbletop: no record folder; scores will not be kept");
    game = new KoWebGame();
    gc_init();
    try {
        koInit(ko_game_Init);
        gc_mark();  // the globals koInit set are reachable from here on
        app = new c_MyApp();
        app->m_new();
    } catch (ThrowableObject* ex) {
        game->Die(ex);
    }
    if (!game->Delegate()) return 0;
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnFullscreenChange);
    if (!game->Run()) {
        EM_ASM({ if (Module["tumbletopNoWebGL"]) Module["tumbletopNoWebGL"](); });
        return 0;
    }
    // The program lives on without main: the browser calls its frames from now on.
    emscripten_exit_with_live_runtime();
}
