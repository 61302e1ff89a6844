// Starting the real game for tests (see game_boot.h).
// Depends on: game_boot.h, host/app.h (koInit), game/globals.h (the game's part of it), runtime/gc.h.
#include "tests/common/game_boot.h"

#include "game/globals.h"
#include "host/app.h"
#include "runtime/gc.h"

namespace testgame {

c_MyApp* CreateGame() {
    gc_init();
    koInit(ko_game_Init);
    gc_mark();  // the globals koInit set are reachable from here on, as in the program
    c_MyApp* app = new c_MyApp();
    app->m_new();
    return app;
}

c_MyApp* BootGame(KoGame* host) {
    c_MyApp* app = CreateGame();
    host->StartGame();
    return app;
}

}  // namespace testgame
