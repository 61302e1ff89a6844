// Fuzz target: the image decoder (koDecodeImageFile), which reads every picture of the game.
// Whatever the bytes, it returns null or pixels of the size and channel count it reports,
// within the loader's limits, and nothing leaks.
// Depends on: graphics/image_file.h, fuzz_input.h.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "graphics/image_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* f = OpenBytes(data, size);
    if (!f) return 0;
    int width = -7, height = -7, depth = -7;
    unsigned char* pixels = koDecodeImageFile(f, &width, &height, &depth);
    fclose(f);
    if (!pixels) return 0;
    FUZZ_CHECK(width >= 1 && width <= kImageMaxSide && height >= 1 && height <= kImageMaxSide);
    FUZZ_CHECK(depth >= 1 && depth <= 4);
    size_t bytes = static_cast<size_t>(width) * height * depth;
    FUZZ_CHECK(static_cast<long>(bytes) <= kImagePixelCopyMaxBytes);
    TouchAll(pixels, bytes);
    free(pixels);
    return 0;
}
