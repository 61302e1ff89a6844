// The real game started the way the program starts it, for every test, benchmark and fuzz target
// that needs it: the collector, the framework's globals, the one application object, and the
// host's StartGame. The host (windowless, scripted window, or one of a test's own) is made first
// by the caller. The framework allows one application per framework start, so each call starts
// the framework afresh. Depends on: host/game_host.h, game/myapp.h.
#pragma once

#include "game/myapp.h"
#include "host/game_host.h"

namespace testgame {

// Starts the framework on the current host and makes the application, without starting the
// host's game (no devices are made and nothing runs): for code that only needs the game object.
c_MyApp* CreateGame();

// CreateGame, then `host`'s StartGame (devices made, the game's OnCreate run).
c_MyApp* BootGame(KoGame* host);

}  // namespace testgame
