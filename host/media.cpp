// Image and sound files through the host's path mapping. Depends on host/game_host.h,
// graphics/image_file.h (the image decoder) and audio/sound_data.h (WAV and Ogg readers).
#include "host/media.h"

#include "audio/sound_data.h"
#include "graphics/image_file.h"

unsigned char* ko_host_LoadImageFile(KoGame* game, String path, int* width, int* height, int* depth) {
    FILE* f = game->OpenFile(path, "rb");
    if (!f) return nullptr;
    unsigned char* pixels = koDecodeImageFile(f, width, height, depth);
    fclose(f);
    if (pixels) gc_ext_malloced(*width * *height * *depth);
    return pixels;
}

unsigned char* ko_host_LoadAudioFile(KoGame* game, String path, int* length, int* channels, int* format,
                                     int* hertz) {
    FILE* f = game->OpenFile(path, "rb");
    if (!f) return nullptr;
    unsigned char* samples = ko_audio_LoadAudioFile(f, path, length, channels, format, hertz);
    fclose(f);
    return samples;
}
