// Placeholder bodies for the screens that are still being written, so that the game links
// and runs from the start screen on. Whoever implements one of these methods deletes it here
// in the same commit. Depends on: game/myapp.h.
#include "game/myapp.h"

