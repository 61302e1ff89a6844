// image_file.cpp: the PNG decoder (Debian's stb_image header compiled here, PNG only, with its
// own allocation ceiling) behind koDecodeImageFile's checks.
// Depends on: image_file.h, /usr/include/stb/stb_image.h.
#include "graphics/image_file.h"

#include <cstdlib>

// Every allocation the decoder makes goes through a ceiling set for the file at hand from its
// header: the 16-bit pixel rows the picture needs, or twice the file, whichever is larger, plus
// some slack. A legal PNG never needs more; a stream that inflates beyond it (a deflate bomb) is
// corrupt or hostile, and the decoder then fails cleanly with "out of memory".
static const size_t kHeaderCeiling = 1024 * 1024;  // while only the header is read
static size_t decoderCeiling = kHeaderCeiling;

static void* DecoderMalloc(size_t n) {
    return n > decoderCeiling ? nullptr : malloc(n);
}

static void* DecoderRealloc(void* p, size_t n) {
    return n > decoderCeiling ? nullptr : realloc(p, n);
}

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 16384
#define STBI_MALLOC(n) DecoderMalloc(n)
#define STBI_REALLOC(p, n) DecoderRealloc(p, n)
#define STBI_FREE(p) free(p)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

static_assert(STBI_MAX_DIMENSIONS == kImageMaxSide, "decoder and loader limits agree");

// Bytes from the current position to the end of the file, or -1 when it cannot be told.
static long BytesLeft(FILE* f) {
    long start = ftell(f);
    if (start < 0 || fseek(f, 0, SEEK_END) != 0) return -1;
    long end = ftell(f);
    if (fseek(f, start, SEEK_SET) != 0 || end < start) return -1;
    return end - start;
}

// Deflate turns one compressed byte into at most 1032 bytes. Pixel rows that no file of this
// size can inflate to mean a header that lies, and finding that out by decoding costs an
// allocation of the full rows (128 MB for a 69-byte file).
static const long long kDeflateMaxRatio = 1032;

struct PngSamples {
    int colourType, samples;
};
static const PngSamples kPngSamples[] = {{0, 1}, {2, 3}, {3, 1}, {4, 2}, {6, 4}};

// The fewest bytes the file's pixel rows take once inflated (packed samples and one filter byte
// per row), read from the header chunk right behind the signature; -1 when it cannot be read.
static long long PackedRowBytes(FILE* f) {
    long start = ftell(f);
    unsigned char h[26];
    bool read = start >= 0 && fread(h, 1, sizeof h, f) == sizeof h;
    if (start < 0 || fseek(f, start, SEEK_SET) != 0 || !read) return -1;
    auto be32 = [](const unsigned char* p) {
        return (long long)p[0] << 24 | (long long)p[1] << 16 | (long long)p[2] << 8 | p[3];
    };
    long long w = be32(h + 16), rows = be32(h + 20), bits = h[24];
    for (const PngSamples& t : kPngSamples) {
        if (t.colourType == h[25]) return ((w * bits * t.samples + 7) / 8 + 1) * rows;
    }
    return -1;
}

static bool HeaderAcceptable(FILE* f, int* width, int* height, int* depth) {
    if (!stbi_info_from_file(f, width, height, depth)) return false;
    if (*width < 1 || *height < 1 || *width > kImageMaxSide || *height > kImageMaxSide) return false;
    if (*depth < 1 || *depth > 4) return false;
    return (long long)*width * *height * *depth <= kImagePixelCopyMaxBytes;
}

unsigned char* koDecodeImageFile(FILE* f, int* width, int* height, int* depth) {
    if (!f) return nullptr;
    long size = BytesLeft(f);
    if (size < 0 || size > kImageFileMaxBytes) return nullptr;
    int w = 0, h = 0, n = 0;
    if (!HeaderAcceptable(f, &w, &h, &n)) return nullptr;
    long long packed = PackedRowBytes(f);
    if (packed < 0 || packed > kDeflateMaxRatio * size) return nullptr;
    size_t rows16 = (size_t)w * h * n * 2 + (size_t)h;
    size_t twiceFile = 2 * (size_t)size;
    decoderCeiling = (rows16 > twiceFile ? rows16 : twiceFile) + 1024 * 1024;
    unsigned char* pixels = stbi_load_from_file(f, &w, &h, &n, 0);
    decoderCeiling = kHeaderCeiling;
    if (!pixels) return nullptr;
    *width = w;
    *height = h;
    *depth = n;
    return pixels;
}
