// Fuzz target: the WAV reader (LoadWAV), which reads every sound effect. Whatever the bytes,
// it returns null or a block that holds exactly what it reports (mono or stereo, 8 or 16 bit,
// never more than the file held), and nothing leaks.
// Depends on: audio/sound_data.h, fuzz_input.h.
#include <cstdlib>

#include "audio/sound_data.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* f = OpenBytes(data, size);
    if (!f) return 0;
    int length = -7, channels = -7, format = -7, hertz = -7;
    unsigned char* pcm = LoadWAV(f, &length, &channels, &format, &hertz);
    fclose(f);
    if (!pcm) {
        FUZZ_CHECK(length == -7 && channels == -7 && format == -7 && hertz == -7);
        return 0;
    }
    FUZZ_CHECK(channels == 1 || channels == 2);
    FUZZ_CHECK(format == 1 || format == 2);
    FUZZ_CHECK(hertz > 0 && length > 0);
    size_t bytes = static_cast<size_t>(length) * channels * format;
    FUZZ_CHECK(bytes <= size);
    TouchAll(pcm, bytes);
    free(pcm);
    return 0;
}
