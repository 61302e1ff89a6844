// Fuzz target: the Ogg Vorbis loader (LoadOGG, the header checks in front of stb_vorbis and
// the decoding loop), which reads the music. Whatever the bytes, it returns null or a block of
// 16-bit samples that holds exactly what it reports, within the length limit, and nothing leaks.
// Depends on: audio/sound_data.h, fuzz_input.h.
#include <cstdlib>

#include "audio/sound_data.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* f = OpenBytes(data, size);
    if (!f) return 0;
    int length = -7, channels = -7, format = -7, hertz = -7;
    unsigned char* pcm = LoadOGG(f, &length, &channels, &format, &hertz);
    fclose(f);
    if (!pcm) {
        FUZZ_CHECK(length == -7 && channels == -7 && format == -7 && hertz == -7);
        return 0;
    }
    FUZZ_CHECK(channels == 1 || channels == 2);
    FUZZ_CHECK(format == 2);
    FUZZ_CHECK(hertz >= kMinOggHertz && hertz <= kMaxOggHertz);
    FUZZ_CHECK(length > 0 &&
               static_cast<long long>(length) <= static_cast<long long>(kMaxOggSeconds) * hertz);
    TouchAll(pcm, static_cast<size_t>(length) * channels * format);
    free(pcm);
    return 0;
}
