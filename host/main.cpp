// The tumbletop program's start-up: GLFW, the check that the game's data is there, the host
// game, fault signals, locale, the collector, the framework's and game's globals, the game's
// application, then the main loop. The one file of the host that knows the game: it hands the
// game's init to koInit, asks it for its picture files and creates its application.
// Depends on host/glfw_game.h, host/app.h, host/data.h (where game paths lie on disk), POSIX
// (access, getcwd) and the game (game/globals.h, game/myapp.h).
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/globals.h"
#include "game/myapp.h"
#include "host/app.h"
#include "host/data.h"
#include "host/glfw_game.h"

namespace {

// The data folder as a player would look for it: absolute, without a trailing slash.
std::string DataFolderShown() {
    std::string folder = ko_host_GamePathToFilePath(String("vesper://data/")).ToUtf8();
    if (folder.compare(0, 2, "./") == 0) folder.erase(0, 2);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder.empty() || folder[0] == '/') return folder;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return folder;
    return std::string(cwd) + "/" + folder;
}

bool DataHoldsAPicture() {
    for (const std::string& name : ko_game_PictureFiles()) {
        std::string file =
            ko_host_GamePathToFilePath(String("vesper://data/") + String(name.c_str())).ToUtf8();
        if (access(file.c_str(), R_OK) == 0) return true;
    }
    return false;
}

// Without its data folder (the program moved away from it, a partial install) the game could
// only show a black window and wait; it says where it looked instead and ends before opening
// one. A single file missing from a present folder is the loader's business: its slot stays
// empty and the game goes on.
void EndUnlessDataIsThere() {
    if (DataHoldsAPicture()) return;
    fprintf(stderr, "tumbletop: the game data is missing: no pictures in %s\n", DataFolderShown().c_str());
    glfwTerminate();
    exit(1);
}

}  // namespace

void KoVesperGame::Main(int argc, const char** argv) {
    ko_host_StartGlfw();
    EndUnlessDataIsThere();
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
