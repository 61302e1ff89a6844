// Fuzz target: the Ogg Vorbis loader (LoadOGG, the header checks in front of stb_vorbis and
// the decoding loop), which reads the music, and the music stream's decoder, which reads the
// same file a piece at a time while it plays. Whatever the bytes, the loader returns null or a
// block of 16-bit samples that holds exactly what it reports, within the length limit, and
// nothing leaks; the stream, read in pieces of changing sizes, gives exactly the loader's
// samples whenever the loader accepts the file, and gives them again after a rewind, as a
// looping track does. Where the loader refuses the file, the stream must not open, must fail
// on the way, or must be one the loader refuses only for its length (empty, or too long).
// A few kilobytes of Ogg can hold minutes of silence, so the work one input may cause is
// bounded: the loader is held to a length limit of a few seconds (the same refusal as the real
// limit, sooner) and the stream is read no further than that.
// Depends on: audio/sound_data.h, fuzz_input.h.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/sound_data.h"
#include "fuzz/fuzz_input.h"

namespace {

// The length limit here, in sample frames: far more than any seed holds (a tenth of a second),
// few enough that no input decodes for long.
constexpr long long kMaxFuzzFrames = 1 << 16;

// Piece sizes from a little generator seeded by the input, so each input reads differently.
struct Pieces {
    unsigned state;
    int Next() {
        state = state * 1664525u + 1013904223u;
        return 1 + static_cast<int>((state >> 8) % 3000);
    }
};

// Reads the stream to its end; returns the frames read, or -1 when it failed. With `expect`,
// every frame must match it.
long long ReadAll(MusicDecoder* d, Pieces* sizes, const short* expect, long long expectFrames,
                  long long limit) {
    std::vector<short> piece;
    long long total = 0;
    for (;;) {
        int want = sizes->Next();
        piece.assign(static_cast<size_t>(want) * d->channels, 0);
        int got = d->Read(reinterpret_cast<unsigned char*>(piece.data()), want);
        if (got < 0) return -1;
        if (got == 0) return total;
        FUZZ_CHECK(got <= want);
        if (expect) {
            FUZZ_CHECK(total + got <= expectFrames);
            FUZZ_CHECK(
                memcmp(piece.data(), expect + total * d->channels, sizeof(short) * got * d->channels) == 0);
        }
        total += got;
        if (total > limit) return total;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* f = OpenBytes(data, size);
    if (!f) return 0;
    int length = -7, channels = -7, format = -7, hertz = -7;
    unsigned char* pcm = LoadOGGWithin(f, kMaxFuzzFrames, &length, &channels, &format, &hertz);
    fclose(f);
    if (!pcm) {
        FUZZ_CHECK(length == -7 && channels == -7 && format == -7 && hertz == -7);
    } else {
        FUZZ_CHECK(channels == 1 || channels == 2);
        FUZZ_CHECK(format == 2);
        FUZZ_CHECK(hertz >= kMinOggHertz && hertz <= kMaxOggHertz);
        FUZZ_CHECK(length > 0 && length <= kMaxFuzzFrames);
        TouchAll(pcm, static_cast<size_t>(length) * channels * format);
    }

    std::unique_ptr<MusicDecoder> stream = OpenMusicDecoder(OpenBytes(data, size), String("fuzz.ogg"));
    if (pcm) {
        FUZZ_CHECK(stream != nullptr);
        FUZZ_CHECK(stream->channels == channels && stream->format == 2 && stream->hertz == hertz);
        Pieces sizes{static_cast<unsigned>(size)};
        const short* samples = reinterpret_cast<const short*>(pcm);
        FUZZ_CHECK(ReadAll(stream.get(), &sizes, samples, length, length) == length);
        FUZZ_CHECK(stream->Rewind());
        FUZZ_CHECK(ReadAll(stream.get(), &sizes, samples, length, length) == length);
    } else if (stream) {
        FUZZ_CHECK(stream->channels == 1 || stream->channels == 2);
        FUZZ_CHECK(stream->hertz >= kMinOggHertz && stream->hertz <= kMaxOggHertz);
        Pieces sizes{static_cast<unsigned>(size)};
        long long frames = ReadAll(stream.get(), &sizes, nullptr, 0, kMaxFuzzFrames);
        FUZZ_CHECK(frames <= 0 || frames > kMaxFuzzFrames);
    }
    free(pcm);
    return 0;
}
