// The tumbletop program's start-up: GLFW, the host game, fault signals, locale, the collector,
// the framework's and game's globals, the game's application, then the main loop. The one file
// of the host that knows the game: it hands the game's init to koInit and creates its application.
// Depends on host/glfw_game.h, host/app.h and the game (game/globals.h, game/myapp.h).
#include <clocale>

#include "game/globals.h"
#include "game/myapp.h"
#include "host/app.h"
#include "host/glfw_game.h"

void KoVesperGame::Main(int argc, const char** argv) {
    ko_host_StartGlfw();
    KoVesperGame* game = new KoVesperGame();
    ko_host_argc = argc;
    ko_host_argv = argv;
    ko_host_InstallFaultHandlers();
    if (!setlocale(LC_CTYPE, "en_US.UTF-8")) setlocale(LC_CTYPE, "");
    gc_init();
    try {
        koInit(ko_game_Init);
        gc_mark();  // the globals koInit set are reachable from here on
        (new c_MyApp())->m_new();
    } catch (ThrowableObject* ex) {
        glfwTerminate();
        game->Die(ex);
    }
    if (game->Delegate()) game->Run();
    glfwTerminate();
}

int main(int argc, char** argv) {
    KoVesperGame::Main(argc, const_cast<const char**>(argv));
    return 0;
}
