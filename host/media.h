// The host's image and sound file loading: opens a game path through the game's path mapping
// and hands the file to the graphics or audio module's decoder. Shared by every KoGame that
// loads real files (the desktop host and the headless host). Depends on host/game_host.h.
#pragma once

#include "host/game_host.h"

// Decoded pixels with the file's own channel count (malloc'd; the caller frees) or null.
unsigned char* ko_host_LoadImageFile(KoGame* game, String path, int* width, int* height, int* depth);
// Decoded samples (malloc'd; the caller frees) or null.
unsigned char* ko_host_LoadAudioFile(KoGame* game, String path, int* length, int* channels, int* format,
                                     int* hertz);
