// Sound data loading: our own RIFF WAVE chunk reader and the Ogg Vorbis decoder over stb_vorbis
// (whole, or a piece at a time for music), both refusing malformed or hostile files with null
// rather than trusting sizes that a file claims.
// Depends on: audio/sound_data.h, runtime (String, gc_ext_malloced), stb_vorbis (declarations
// only here; its body is compiled in audio/stb_vorbis_build.c).
//
// Sections: file helpers, WAV reader, Ogg Vorbis decoder, Ogg Vorbis pieces, music decoders,
// choosing a reader.
#include "audio/sound_data.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "runtime/gc.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

// ============================================================================ file helpers
namespace {

// Bytes between the current position and the end of the file, or -1 when the file cannot be
// measured (the host only ever hands us regular files, which can).
long BytesToEnd(FILE* f) {
    long here = ftell(f);
    if (here < 0 || fseek(f, 0, SEEK_END) != 0) return -1;
    long end = ftell(f);
    if (fseek(f, here, SEEK_SET) != 0 || end < here) return -1;
    return end - here;
}

bool ReadTag(FILE* f, const char* tag) {
    char bytes[4];
    return fread(bytes, 1, 4, f) == 4 && memcmp(bytes, tag, 4) == 0;
}

bool ReadU16(FILE* f, int* value) {
    unsigned char b[2];
    if (fread(b, 1, 2, f) != 2) return false;
    *value = b[0] | (b[1] << 8);
    return true;
}

// Moves `count` bytes ahead, failing (instead of seeking past the end) when the file is shorter.
bool Skip(FILE* f, long count, long fileEnd) {
    long here = ftell(f);
    if (count < 0 || here < 0 || count > fileEnd - here) return false;
    return fseek(f, count, SEEK_CUR) == 0;
}

}  // namespace

int readInt(FILE* f) {
    unsigned char b[4];
    if (fread(b, 1, 4, f) != 4) return -1;
    return static_cast<int>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                            (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
}

// ============================================================================ WAV reader
namespace {

struct WavFormat {
    int channels = 0;
    int bytesPerSample = 0;
    int hertz = 0;
};

// The fmt chunk: only uncompressed PCM, mono or stereo, 8 or 16 bits, a positive rate.
bool ReadFmtChunk(FILE* f, long fileEnd, WavFormat* fmt) {
    int size = readInt(f);
    if (size < 16) return false;
    int tag = 0, channels = 0, blockAlign = 0, bits = 0;
    if (!ReadU16(f, &tag) || tag != 1) return false;
    if (!ReadU16(f, &channels)) return false;
    int hertz = readInt(f);
    int byteRate = readInt(f);
    (void)byteRate;
    if (!ReadU16(f, &blockAlign) || !ReadU16(f, &bits)) return false;
    if (!Skip(f, size - 16L, fileEnd)) return false;
    if (channels != 1 && channels != 2) return false;
    if (bits != 8 && bits != 16) return false;
    if (hertz <= 0) return false;
    fmt->channels = channels;
    fmt->bytesPerSample = bits / 8;
    fmt->hertz = hertz;
    return true;
}

// The data chunk's size is checked against what the file still holds before anything is
// allocated, so a lying header costs nothing.
unsigned char* ReadDataChunk(FILE* f, long size, long fileEnd, const WavFormat& fmt, int* length) {
    long frameBytes = fmt.channels * fmt.bytesPerSample;
    long here = ftell(f);
    if (size <= 0 || here < 0 || size > fileEnd - here) return nullptr;
    long frames = size / frameBytes;
    if (frames == 0) return nullptr;
    unsigned char* data = static_cast<unsigned char*>(malloc(size));
    if (!data) return nullptr;
    if (fread(data, 1, size, f) != static_cast<size_t>(size)) {
        free(data);
        return nullptr;
    }
    *length = static_cast<int>(frames);
    return data;
}

}  // namespace

unsigned char* LoadWAV(FILE* f, int* length, int* channels, int* format, int* hertz) {
    long left = BytesToEnd(f);
    if (left < 0 || left > kMaxSoundFileBytes) return nullptr;
    long fileEnd = ftell(f) + left;
    // The RIFF size is not trusted; every later size is checked against the real file end.
    if (!ReadTag(f, "RIFF") || !Skip(f, 4, fileEnd)) return nullptr;
    if (!ReadTag(f, "WAVE") || !ReadTag(f, "fmt ")) return nullptr;
    WavFormat fmt;
    if (!ReadFmtChunk(f, fileEnd, &fmt)) return nullptr;
    // Chunks before "data" (LIST, fact, ...) are skipped; sizes are taken exactly as stored.
    for (;;) {
        char id[4];
        if (fread(id, 1, 4, f) != 4) return nullptr;
        int size = readInt(f);
        if (size < 0) return nullptr;
        if (memcmp(id, "data", 4) == 0) {
            unsigned char* data = ReadDataChunk(f, size, fileEnd, fmt, length);
            if (!data) return nullptr;
            *channels = fmt.channels;
            *format = fmt.bytesPerSample;
            *hertz = fmt.hertz;
            return data;
        }
        if (!Skip(f, size, fileEnd)) return nullptr;
    }
}

// ============================================================================ Ogg Vorbis decoder
namespace {

// One decoded sample as 16 bits: scaled, truncated toward zero and held to the 16-bit range.
// A broken stream decodes to huge values or NaN, which a plain conversion cannot take.
short ToSample(float f) {
    float x = f * 32768.0f;
    if (!(x == x)) return 0;
    if (x >= 32767.0f) return 32767;
    if (x <= -32768.0f) return -32768;
    return static_cast<short>(static_cast<int>(x));
}

// A whole stream ends with the page that closes it (end-of-stream flag), reaching exactly to
// the end of the file; a file cut anywhere short of that is refused. The page is looked for
// within the largest size a page can have.
bool EndsWithClosingPage(FILE* f, long size) {
    const long kMaxPage = 27 + 255 + 255 * 255;
    long tail = size < kMaxPage ? size : kMaxPage;
    long start = ftell(f);
    if (tail < 27 || start < 0 || fseek(f, start + size - tail, SEEK_SET) != 0) return false;
    std::vector<unsigned char> bytes(tail);
    bool read = fread(bytes.data(), 1, tail, f) == static_cast<size_t>(tail);
    if (fseek(f, start, SEEK_SET) != 0 || !read) return false;
    for (long at = tail - 27; at >= 0; --at) {
        if (memcmp(&bytes[at], "OggS", 4) != 0 || !(bytes[at + 5] & 0x04)) continue;
        long segments = bytes[at + 26];
        long end = at + 27 + segments;
        if (end > tail) continue;
        for (long i = 0; i < segments; ++i) end += bytes[at + 27 + i];
        if (end == tail) return true;
    }
    return false;
}

// The stream's second packet, the comment header, gathered from the pages at the start of the
// file; false when the pages break off before it ends. The file position is kept.
bool ReadCommentPacket(FILE* f, long size, std::vector<unsigned char>* packet) {
    long start = ftell(f);
    int packetIndex = 0;
    bool complete = false;
    for (long at = 0; !complete && start >= 0 && at + 27 <= size;) {
        unsigned char header[27], lacing[255];
        if (fread(header, 1, 27, f) != 27 || memcmp(header, "OggS", 4) != 0) break;
        size_t segments = header[26];
        if (fread(lacing, 1, segments, f) != segments) break;
        at += 27 + static_cast<long>(segments);
        for (size_t i = 0; i < segments && !complete; ++i) {
            size_t length = lacing[i];
            size_t end = packet->size();
            if (packetIndex == 1) packet->resize(end + length);
            unsigned char* into = packetIndex == 1 ? packet->data() + end : nullptr;
            if (into ? fread(into, 1, length, f) != length
                     : fseek(f, static_cast<long>(length), SEEK_CUR) != 0) {
                break;
            }
            at += static_cast<long>(length);
            if (length < 255) complete = (packetIndex++ == 1);
        }
    }
    if (start < 0 || fseek(f, start, SEEK_SET) != 0) return false;
    return complete && static_cast<long>(packet->size()) <= size;
}

// The comment header's lengths (vendor text, comment count, each comment) must fit inside the
// packet that holds them. The decoder trusts them and has no answer to lying ones.
bool CommentLengthsFit(const std::vector<unsigned char>& packet) {
    size_t at = 7;  // packet type and "vorbis"
    auto fits = [&](size_t count) { return at <= packet.size() && count <= packet.size() - at; };
    auto next32 = [&](uint32_t* value) {
        if (!fits(4)) return false;
        *value = packet[at] | (packet[at + 1] << 8) | (packet[at + 2] << 16) |
                 (static_cast<uint32_t>(packet[at + 3]) << 24);
        at += 4;
        return true;
    };
    uint32_t vendor = 0, comments = 0;
    if (!next32(&vendor) || !fits(vendor)) return false;
    at += vendor;
    if (!next32(&comments) || !fits(static_cast<size_t>(comments) * 4)) return false;
    for (uint32_t i = 0; i < comments; ++i) {
        uint32_t length = 0;
        if (!next32(&length) || !fits(length)) return false;
        at += length;
    }
    return true;
}

bool HeadersAreSound(FILE* f, long size) {
    std::vector<unsigned char> comment;
    return ReadCommentPacket(f, size, &comment) && CommentLengthsFit(comment);
}

// The decoder works inside one block of ours instead of the heap: on a broken stream it leaves
// behind the scratch tables it was building, and it sizes them from header fields a damaged file
// sets to millions. In an arena neither can leak or grow past it; the arena starts small and is
// enlarged only while the decoder runs out of room, up to a ceiling no real stream needs.
constexpr int kFirstVorbisArena = 512 * 1024;
constexpr int kMaxVorbisArena = 32 * 1024 * 1024;

stb_vorbis* OpenInArena(FILE* f, std::unique_ptr<char[]>* arena) {
    long start = ftell(f);
    for (int size = kFirstVorbisArena; start >= 0 && size <= kMaxVorbisArena; size *= 4) {
        arena->reset(new char[size]);
        stb_vorbis_alloc alloc = {arena->get(), size};
        int error = 0;
        if (fseek(f, start, SEEK_SET) != 0) break;
        stb_vorbis* v = stb_vorbis_open_file(f, 0, &error, &alloc);
        if (v || error != VORBIS_outofmem) return v;
    }
    return nullptr;
}

}  // namespace

// ============================================================================ Ogg Vorbis pieces
namespace {

bool SoundRate(int channels, int hertz) {
    return (channels == 1 || channels == 2) && hertz >= kMinOggHertz && hertz <= kMaxOggHertz;
}

// An Ogg Vorbis stream decoded frame by frame from an open file, handing out as many sample
// frames as asked for. The whole-file loader and the music stream both decode through it, so a
// streamed track plays exactly the samples the whole-file loader would give.
class OggPieces : public MusicDecoder {
   public:
    // `owns`: the file is closed with the decoder.
    OggPieces(FILE* f, bool owns) : file_(f), owns_(owns) {}
    ~OggPieces() override {
        if (v_) stb_vorbis_close(v_);
        if (owns_ && file_) fclose(file_);
    }

    // The checks in front of the decoder, then the decoder itself; false when the file is not
    // a whole, sound stream of 1 or 2 channels at a usable rate.
    bool Open() {
        start_ = ftell(file_);
        long left = BytesToEnd(file_);
        if (start_ < 0 || left < 0 || left > kMaxSoundFileBytes || !EndsWithClosingPage(file_, left) ||
            !HeadersAreSound(file_, left)) {
            return false;
        }
        end_ = start_ + left;
        if (!Start()) return false;
        stb_vorbis_info info = stb_vorbis_get_info(v_);
        channels = info.channels;
        hertz = static_cast<int>(info.sample_rate);
        format = 2;
        return SoundRate(channels, hertz);
    }

    int Read(unsigned char* out, int frames) override {
        if (failed_) return -1;
        short* at = reinterpret_cast<short*>(out);
        int written = 0;
        while (written < frames) {
            if (used_ == held_ && !NextFrame()) break;
            int take = std::min(frames - written, held_ - used_);
            for (int j = used_; j < used_ + take; ++j) {
                for (int i = 0; i < channels; ++i) *at++ = i < held_channels_ ? ToSample(outputs_[i][j]) : 0;
            }
            used_ += take;
            written += take;
        }
        return failed_ ? -1 : written;
    }

    // The decoder is opened afresh on the file's start: the stream's second pass is decoded
    // exactly as its first (seeking back within a decoder is not trusted to be).
    bool Rewind() override {
        if (failed_) return false;
        if (v_) stb_vorbis_close(v_);
        v_ = nullptr;
        held_ = used_ = 0;
        if (!Start()) failed_ = true;
        return !failed_;
    }

    bool Failed() const { return failed_; }

   private:
    bool Start() {
        if (fseek(file_, start_, SEEK_SET) != 0) return false;
        v_ = OpenInArena(file_, &arena_);
        return v_ != nullptr;
    }

    // Decodes the next frame; false at the end of the stream or when it failed: the decoder
    // reports damaged data, the file a read error, and a stream that ends before the file's
    // end (measured when it was opened) was cut short since, as a file rewritten on disk is.
    bool NextFrame() {
        held_ = used_ = 0;
        held_channels_ = 0;
        int frames = stb_vorbis_get_frame_float(v_, &held_channels_, &outputs_);
        if (frames > 0) {
            held_ = frames;
            return true;
        }
        int error = stb_vorbis_get_error(v_);
        bool decoded = error == VORBIS__no_error || error == VORBIS_need_more_data;
        bool whole = start_ + static_cast<long>(stb_vorbis_get_file_offset(v_)) == end_;
        if (!decoded || ferror(file_) || !whole) failed_ = true;
        return false;
    }

    FILE* file_;
    bool owns_;
    long start_ = 0, end_ = 0;  // where the stream starts and ends in the file
    std::unique_ptr<char[]> arena_;
    stb_vorbis* v_ = nullptr;
    float** outputs_ = nullptr;  // the decoder's last frame, per channel
    int held_ = 0, used_ = 0, held_channels_ = 0;
    bool failed_ = false;
};

// Decodes the whole of an open stream into one growing block of 16-bit samples; null when the
// stream fails mid-way or runs past the length limit.
short* DecodeAll(OggPieces* pieces, long long maxFrames, long long* frames) {
    const int c = pieces->channels;
    const long long kPiece = 4096;
    long long capacity = kPiece;
    short* buffer = static_cast<short*>(malloc(capacity * c * sizeof(short)));
    *frames = 0;
    while (buffer) {
        int got = pieces->Read(reinterpret_cast<unsigned char*>(buffer + *frames * c), kPiece);
        if (got <= 0) break;
        *frames += got;
        if (*frames > maxFrames) break;
        if (capacity < *frames + kPiece) {
            // Doubling, but never past what the length limit can use.
            capacity = std::min(capacity * 2, maxFrames + kPiece);
            short* grown = static_cast<short*>(realloc(buffer, capacity * c * sizeof(short)));
            if (!grown) free(buffer);
            buffer = grown;
        }
    }
    bool failed = pieces->Failed();
    if (buffer && (failed || *frames == 0 || *frames > maxFrames)) {
        free(buffer);
        buffer = nullptr;
    }
    return buffer;
}

}  // namespace

unsigned char* LoadOGG(FILE* f, int* length, int* channels, int* format, int* hertz) {
    return LoadOGGWithin(f, LLONG_MAX, length, channels, format, hertz);
}

unsigned char* LoadOGGWithin(FILE* f, long long maxFrames, int* length, int* channels, int* format,
                             int* hertz) {
    OggPieces pieces(f, false);
    if (!pieces.Open()) return nullptr;
    long long frames = 0;
    long long limit = std::min(maxFrames, static_cast<long long>(kMaxOggSeconds) * pieces.hertz);
    short* samples = DecodeAll(&pieces, limit, &frames);
    if (!samples) return nullptr;
    short* fitted = static_cast<short*>(realloc(samples, frames * pieces.channels * sizeof(short)));
    if (fitted) samples = fitted;
    *length = static_cast<int>(frames);
    *channels = pieces.channels;
    *format = 2;
    *hertz = pieces.hertz;
    return reinterpret_cast<unsigned char*>(samples);
}

// ============================================================================ music decoders
namespace {

// Music that is not Ogg Vorbis (a WAV file) is small enough to decode whole; it is handed out
// from memory.
class PcmPieces : public MusicDecoder {
   public:
    PcmPieces(unsigned char* data, int length) : data_(data), length_(length) {}
    ~PcmPieces() override { free(data_); }

    int Read(unsigned char* out, int frames) override {
        int take = std::min(frames, length_ - at_);
        size_t frameBytes = static_cast<size_t>(channels) * format;
        memcpy(out, data_ + at_ * frameBytes, take * frameBytes);
        at_ += take;
        return take;
    }
    bool Rewind() override {
        at_ = 0;
        return true;
    }

   private:
    unsigned char* data_;
    int length_;
    int at_ = 0;
};

}  // namespace

std::unique_ptr<MusicDecoder> OpenMusicDecoder(FILE* f, const String& path) {
    if (!f) return nullptr;
    switch (SoundFileKindOf(path)) {
        case SoundFileKind::kOgg: {
            std::unique_ptr<OggPieces> ogg(new OggPieces(f, true));
            if (!ogg->Open()) return nullptr;
            return ogg;
        }
        case SoundFileKind::kWav: {
            int length = 0, channels = 0, format = 0, hertz = 0;
            unsigned char* data = LoadWAV(f, &length, &channels, &format, &hertz);
            fclose(f);
            if (!data) return nullptr;
            std::unique_ptr<PcmPieces> pcm(new PcmPieces(data, length));
            pcm->channels = channels;
            pcm->format = format;
            pcm->hertz = hertz;
            return pcm;
        }
        case SoundFileKind::kUnknown:
            break;
    }
    fclose(f);
    return nullptr;
}

namespace {

// A stdio stream over a positioned-read file: its position is a number in this process's
// memory, never a descriptor offset shared with a forked copy.
struct ReadFileCursor {
    std::unique_ptr<KoReadFile> file;
    long long at;
};

ssize_t CursorRead(void* cookie, char* out, size_t size) {
    ReadFileCursor* cursor = static_cast<ReadFileCursor*>(cookie);
    long got = cursor->file->ReadAt(cursor->at, out, static_cast<long>(size));
    if (got < 0) return -1;
    cursor->at += got;
    return got;
}

int CursorSeek(void* cookie, off64_t* offset, int whence) {
    ReadFileCursor* cursor = static_cast<ReadFileCursor*>(cookie);
    long long base = cursor->at;
    if (whence == SEEK_SET) base = 0;
    if (whence == SEEK_END) base = cursor->file->Size();
    if (base < 0 || base + *offset < 0) return -1;
    *offset = cursor->at = base + *offset;
    return 0;
}

int CursorClose(void* cookie) {
    delete static_cast<ReadFileCursor*>(cookie);
    return 0;
}

FILE* StreamOver(std::unique_ptr<KoReadFile> file) {
    if (!file) return nullptr;
    ReadFileCursor* cursor = new ReadFileCursor{std::move(file), 0};
    cookie_io_functions_t io = {CursorRead, nullptr, CursorSeek, CursorClose};
    FILE* f = fopencookie(cursor, "rb", io);
    if (!f) delete cursor;
    return f;
}

}  // namespace

std::unique_ptr<MusicDecoder> OpenMusicDecoder(std::unique_ptr<KoReadFile> file, const String& path) {
    return OpenMusicDecoder(StreamOver(std::move(file)), path);
}

// ============================================================================ choosing a reader
SoundFileKind SoundFileKindOf(const String& path) {
    int n = path.Length();
    if (n < 4) return SoundFileKind::kUnknown;
    char ext[5] = {0};
    for (int i = 0; i < 4; ++i) {
        int ch = path[n - 4 + i];
        if (ch > 0x7f) return SoundFileKind::kUnknown;
        ext[i] = static_cast<char>((ch >= 'A' && ch <= 'Z') ? ch - 'A' + 'a' : ch);
    }
    if (strcmp(ext, ".wav") == 0) return SoundFileKind::kWav;
    if (strcmp(ext, ".ogg") == 0) return SoundFileKind::kOgg;
    return SoundFileKind::kUnknown;
}

unsigned char* ko_audio_LoadAudioFile(FILE* f, const String& path, int* length, int* channels, int* format,
                                      int* hertz) {
    if (!f) return nullptr;
    unsigned char* data = nullptr;
    switch (SoundFileKindOf(path)) {
        case SoundFileKind::kWav:
            data = LoadWAV(f, length, channels, format, hertz);
            break;
        case SoundFileKind::kOgg:
            data = LoadOGG(f, length, channels, format, hertz);
            break;
        case SoundFileKind::kUnknown:
            break;
    }
    if (data) gc_ext_malloced(*length * *channels * *format);
    return data;
}

unsigned char* ko_audio_LoadAudioPath(const char* path, int* length, int* channels, int* format, int* hertz) {
    FILE* f = fopen(path, "rb");
    if (!f) return nullptr;
    unsigned char* data = ko_audio_LoadAudioFile(f, String(path), length, channels, format, hertz);
    fclose(f);
    return data;
}
