// Sound file decoding: a table of good and malformed WAV files built here byte by byte, every
// truncation of a good file, Ogg Vorbis files encoded here (length, limits, damage, decoding
// alike whatever was decoded before on the thread), and the choice of reader by extension.
// Depends on: audio/sound_data.h, tests/audio (WAV builders, Ogg writer), runtime, gtest.
//
// Sections: WAV files, field by field | choosing the reader | Ogg Vorbis
#include "audio/sound_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/audio/audio_test_support.h"
#include "tests/audio/ogg_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// ---------------------------------------------------------------- WAV files, field by field
struct Chunk {
    // The id is copied into the file as written, so it must be four characters long or every later
    // field moves out of place.
    std::string id;
    // This can differ from payload, so a header can claim far more than the file holds. For
    // example, {"LIST", 0x7ffffff0, 4} claims about two gigabytes but writes only 4 bytes.
    uint32_t size;   // the size the header claims
    size_t payload;  // how many bytes really follow
};

// The defaults describe a good file: PCM tag 1, mono, 16-bit, 22050 Hz, with 1000 data bytes,
// which makes 500 frames. Each table case starts from these and changes only one or two fields.
struct WavRecipe {
    std::string riff = "RIFF", wave = "WAVE", fmt = "fmt ";
    // Values above 16 add filler bytes to the chunk. Values below 16 are only claimed, because the
    // 16 standard bytes are always written.
    uint32_t fmtSize = 16;
    int tag = 1, channels = 1, bits = 16;
    uint32_t hertz = 22050;
    std::vector<Chunk> before;  // chunks between fmt and data
    std::string dataId = "data";
    uint32_t dataSize = 1000;
    size_t dataPayload = 1000;
    std::vector<Chunk> after;
};

// Writes the low n bytes of v, least significant first, as RIFF stores integers. For example,
// Put(b, 22050, 4) appends 0x22, 0x56, 0x00, 0x00.
void Put(Bytes& b, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back((v >> (8 * i)) & 0xff);
}

void PutChunk(Bytes& b, const std::string& id, uint32_t size, size_t payload) {
    b.insert(b.end(), id.begin(), id.end());
    Put(b, size, 4);
    // Payload bytes are i*7 cut to one byte, so they are not all zero and come out the same on
    // every build.
    for (size_t i = 0; i < payload; ++i) b.push_back(static_cast<uint8_t>(i * 7));
}

// Lays out the RIFF header, the fmt chunk, the chunks in `before`, the data chunk and the chunks
// in `after`, in that order.
Bytes Build(const WavRecipe& r) {
    Bytes b(r.riff.begin(), r.riff.end());
    // The RIFF size is always written as 0, and the good cases are still expected to load.
    Put(b, 0, 4);
    b.insert(b.end(), r.wave.begin(), r.wave.end());
    b.insert(b.end(), r.fmt.begin(), r.fmt.end());
    Put(b, r.fmtSize, 4);
    Put(b, r.tag, 2);
    Put(b, r.channels, 2);
    Put(b, r.hertz, 4);
    // Byte rate and block align are derived from the other fields. The defaults give 22050*1*16/8
    // = 44100 bytes per second and a block align of 2. With 12 bits the division truncates, so
    // 1*12/8 gives a block align of 1.
    Put(b, r.hertz * r.channels * r.bits / 8, 4);
    Put(b, r.channels * r.bits / 8, 2);
    Put(b, r.bits, 2);
    // Filler 0xEE bytes stop at offset 64. So "fmt chunk huge" claims 0x7ffffff0 bytes but writes
    // only 48 extra bytes.
    for (uint32_t i = 16; i < r.fmtSize && i < 64; ++i) b.push_back(0xEE);
    for (const Chunk& c : r.before) PutChunk(b, c.id, c.size, c.payload);
    PutChunk(b, r.dataId, r.dataSize, r.dataPayload);
    for (const Chunk& c : r.after) PutChunk(b, c.id, c.size, c.payload);
    return b;
}

// The readers take an open FILE*, as the host hands it over.
FILE* OpenBytes(const Bytes& bytes) {
    // The bytes are written to an anonymous temporary file, then rewound so that readers start at
    // offset 0. Empty input yields an empty file.
    FILE* f = tmpfile();
    if (f && !bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
    if (f) rewind(f);
    return f;
}

// Owns the buffer a reader returns and frees it when the case ends. The -7 values let a test see
// whether a refused file left the out-parameters untouched.
struct Decoded {
    unsigned char* data = nullptr;
    int length = -7, channels = -7, format = -7, hertz = -7;
    ~Decoded() { free(data); }
};

// A failing ASSERT here only returns from this helper. The caller carries on with the -7 values
// and reports further failures.
void DecodeWav(const Bytes& bytes, Decoded* out) {
    FILE* f = OpenBytes(bytes);
    ASSERT_NE(f, nullptr);
    // The caller keeps ownership of the FILE*, so it is closed here whatever LoadWAV returned.
    out->data = LoadWAV(f, &out->length, &out->channels, &out->format, &out->hertz);
    fclose(f);
}

// Takes a captureless lambda, converted to a function pointer, so each table entry changes only
// the fields it names.
WavRecipe With(void (*change)(WavRecipe&)) {
    WavRecipe r;
    change(r);
    return r;
}

// length counts frames: data bytes divided by channels times bytes per sample. format is bytes per
// sample. For stereo 8-bit, 600 / (2*1) = 300.
struct WavCase {
    const char* name;
    WavRecipe recipe;
    int length, channels, format;  // length 0: the file must be refused
};

const WavCase kWavCases[] = {
    {"mono 16-bit, 1000 data bytes", WavRecipe{}, 500, 1, 2},
    {"stereo 8-bit", With([](WavRecipe& r) { r.channels = 2, r.bits = 8, r.dataSize = r.dataPayload = 600; }),
     300, 2, 1},
    {"18-byte fmt chunk", With([](WavRecipe& r) { r.fmtSize = 18; }), 500, 1, 2},
    {"LIST chunk before data", With([](WavRecipe& r) {
         // An unknown chunk between fmt and data must be skipped by its declared size.
         r.before = {{"LIST", 26, 26}};
     }),
     500, 1, 2},
    {"fact and odd-sized chunk before data", With([](WavRecipe& r) {
         // The junk chunk has an odd size of 3, and no pad byte is written after it.
         r.before = {{"fact", 4, 4}, {"junk", 3, 3}};
     }),
     500, 1, 2},
    {"chunk after data is not read", With([](WavRecipe& r) {
         // The chunk after data claims 0x7fffffff bytes but holds 2. The file must still load, so
         // nothing past the data chunk may affect the result.
         r.after = {{"LIST", 0x7fffffff, 2}};
     }),
     500, 1, 2},
    {"partial last frame is dropped", With([](WavRecipe& r) { r.dataSize = r.dataPayload = 1001; }), 500, 1,
     2},
    {"bad RIFF tag", With([](WavRecipe& r) { r.riff = "RIFX"; }), 0, 0, 0},
    {"bad WAVE tag", With([](WavRecipe& r) { r.wave = "AVI "; }), 0, 0, 0},
    {"fmt not first", With([](WavRecipe& r) { r.fmt = "LIST"; }), 0, 0, 0},
    {"not PCM", With([](WavRecipe& r) { r.tag = 3; }), 0, 0, 0},
    {"0 channels", With([](WavRecipe& r) { r.channels = 0; }), 0, 0, 0},
    {"3 channels", With([](WavRecipe& r) { r.channels = 3; }), 0, 0, 0},
    {"12-bit", With([](WavRecipe& r) { r.bits = 12; }), 0, 0, 0},
    {"24-bit", With([](WavRecipe& r) { r.bits = 24; }), 0, 0, 0},
    {"0 Hz", With([](WavRecipe& r) { r.hertz = 0; }), 0, 0, 0},
    {"fmt chunk too short", With([](WavRecipe& r) { r.fmtSize = 14; }), 0, 0, 0},
    {"fmt chunk huge", With([](WavRecipe& r) { r.fmtSize = 0x7ffffff0; }), 0, 0, 0},
    {"data size huge", With([](WavRecipe& r) { r.dataSize = 0x7ffffff0; }), 0, 0, 0},
    {"data size negative", With([](WavRecipe& r) { r.dataSize = 0x80000000; }), 0, 0, 0},
    {"data size zero", With([](WavRecipe& r) { r.dataSize = 0; }), 0, 0, 0},
    {"data size one past the end", With([](WavRecipe& r) { r.dataSize = 1001; }), 0, 0, 0},
    {"data smaller than one frame", With([](WavRecipe& r) { r.dataSize = r.dataPayload = 1; }), 0, 0, 0},
    {"LIST size huge", With([](WavRecipe& r) {
         // The size claims a skip far past the end of the file, while only 4 bytes follow.
         r.before = {{"LIST", 0x7ffffff0, 4}};
     }),
     0, 0, 0},
    {"LIST size negative", With([](WavRecipe& r) {
         // Read as a signed 32-bit value this size is -16. The file must be refused either way.
         r.before = {{"LIST", 0xfffffff0, 4}};
     }),
     0, 0, 0},
    {"no data chunk", With([](WavRecipe& r) { r.dataId = "LIST"; }), 0, 0, 0},
};

// SCOPED_TRACE names the case in any failure message.
TEST(WavReader, TableOfGoodAndMalformedFiles) {
    for (const WavCase& c : kWavCases) {
        SCOPED_TRACE(c.name);
        Decoded d;
        DecodeWav(Build(c.recipe), &d);
        if (c.length == 0) {
            EXPECT_EQ(d.data, nullptr);
            // A refused file must also leave length at -7.
            EXPECT_EQ(d.length, -7) << "out-parameters are left alone on failure";
            continue;
        }
        ASSERT_NE(d.data, nullptr);
        EXPECT_EQ(d.length, c.length);
        EXPECT_EQ(d.channels, c.channels);
        EXPECT_EQ(d.format, c.format);
        // Every good case keeps the default rate of 22050 Hz.
        EXPECT_EQ(d.hertz, 22050);
    }
}

// Compares raw bytes, so the 16-bit samples must come out in the order and byte layout they were
// written in. tone.size() * 2 is their size in bytes.
TEST(WavReader, SamplesArriveUnchanged) {
    std::vector<int16_t> tone = Tone(300, 2, 440, 22050, 20000);
    Decoded d;
    DecodeWav(WavBytes(tone, 2, 22050), &d);
    ASSERT_NE(d.data, nullptr);
    ASSERT_EQ(d.length, 300);
    EXPECT_EQ(memcmp(d.data, tone.data(), tone.size() * 2), 0);
}

// The whole file is 12 + 8 + 16 + 8 + 1000 = 1044 bytes. Every prefix from 0 to 1043 bytes is
// tried. Cuts inside the payload must fail too, because dataSize still claims 1000.
TEST(WavReader, EveryTruncationIsRefused) {
    Bytes whole = Build(WavRecipe{});
    for (size_t keep = 0; keep < whole.size(); ++keep) {
        SCOPED_TRACE(keep);
        Decoded d;
        DecodeWav(Bytes(whole.begin(), whole.begin() + keep), &d);
        EXPECT_EQ(d.data, nullptr);
    }
}

TEST(WavReader, FileOverTheSizeLimitIsRefused) {
    std::string path = TempPath("big.wav");
    WavRecipe r;
    r.dataSize = r.dataPayload = 2000;
    ASSERT_TRUE(WriteFile(path, Build(r)));
    // truncate extends the 2044-byte file with zero bytes up to one past the limit. The refusal
    // therefore rests on the file size alone.
    ASSERT_EQ(truncate(path.c_str(), kMaxSoundFileBytes + 1), 0);
    Decoded d;
    d.data = ko_audio_LoadAudioPath(path.c_str(), &d.length, &d.channels, &d.format, &d.hertz);
    EXPECT_EQ(d.data, nullptr);
    unlink(path.c_str());
}

// ---------------------------------------------------------------- choosing the reader
TEST(SoundFiles, ReaderChosenByExtensionIgnoringCase) {
    // Only the final extension counts, and case is ignored. "wav" has no dot and "a.wav.bak" ends
    // in ".bak", so both are unknown.
    struct {
        const char* path;
        SoundFileKind kind;
    } cases[] = {
        {"sfx/1.wav", SoundFileKind::kWav},     {"SFX/1.WAV", SoundFileKind::kWav},
        {"m.Ogg", SoundFileKind::kOgg},         {"m.ogg", SoundFileKind::kOgg},
        {"a.mp3", SoundFileKind::kUnknown},     {"wav", SoundFileKind::kUnknown},
        {"a.wav.bak", SoundFileKind::kUnknown}, {"", SoundFileKind::kUnknown},
    };
    for (const auto& c : cases) EXPECT_EQ(SoundFileKindOf(String(c.path)), c.kind) << c.path;

    // The same good WAV bytes load under an upper-case name and not under .mp3.
    Bytes wav = Build(WavRecipe{});
    // The same bytes are saved under two names, so a difference in outcome comes from the name and
    // not the contents.
    for (const char* name : {"upper.WAV", "same.mp3"}) {
        std::string path = TempPath(name);
        ASSERT_TRUE(WriteFile(path, wav));
        Decoded d;
        d.data = ko_audio_LoadAudioPath(path.c_str(), &d.length, &d.channels, &d.format, &d.hertz);
        EXPECT_EQ(d.data != nullptr, std::string(name) == "upper.WAV") << name;
        unlink(path.c_str());
    }
    Decoded missing;
    // A path that cannot be opened gives nullptr.
    EXPECT_EQ(ko_audio_LoadAudioPath("/nonexistent/x.wav", &missing.length, &missing.channels,
                                     &missing.format, &missing.hertz),
              nullptr);
}

// ---------------------------------------------------------------- Ogg Vorbis
std::vector<float> SinePcm(long frames, int channels) {
    std::vector<float> pcm(static_cast<size_t>(frames) * channels);
    for (long i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) pcm[i * channels + c] = 0.4f * std::sin(0.05f * (c + 1) * i);
    }
    return pcm;
}

// When pcm is given it supplies the samples and frames is not used; LengthAndSizeLimits passes 0.
// A failed write is only an EXPECT, so the returned bytes may be empty.
Bytes EncodeOgg(long frames, int channels, int hertz, const std::vector<float>* pcm = nullptr) {
    std::string path = TempPath("enc.ogg");
    std::vector<float> made = pcm ? *pcm : SinePcm(frames, channels);
    EXPECT_TRUE(WriteOggFile(path, made, channels, hertz));
    Bytes b = testfs::ReadBytes(path);
    unlink(path.c_str());
    return b;
}

void DecodeOgg(const Bytes& bytes, Decoded* out) {
    FILE* f = OpenBytes(bytes);
    ASSERT_NE(f, nullptr);
    out->data = LoadOGG(f, &out->length, &out->channels, &out->format, &out->hertz);
    fclose(f);
}

// Ogg pages carry a CRC; after patching a header field the page's CRC is made right again so
// that only the patched value is wrong.
uint32_t OggCrc(const uint8_t* p, size_t n) {
    uint32_t crc = 0;
    for (size_t i = 0; i < n; ++i) {
        crc ^= static_cast<uint32_t>(p[i]) << 24;
        for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// The fixed header is 27 bytes. Byte 26 counts the lacing values, and each lacing value adds its
// body length. For example, one segment of 30 bytes gives 27 + 1 + 30 = 58.
size_t PageLength(const Bytes& ogg, size_t page) {
    size_t segments = ogg[page + 26];
    size_t length = 27 + segments;
    for (size_t i = 0; i < segments; ++i) length += ogg[page + 27 + i];
    return length;
}

// Writes `value` little-endian at `offset` inside the page starting at `page`.
void PatchPage(Bytes& ogg, size_t page, size_t offset, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) ogg[offset + i] = (value >> (8 * i)) & 0xff;
    // The CRC field at bytes 22 to 25 is zeroed before the CRC is computed.
    for (int i = 0; i < 4; ++i) ogg[page + 22 + i] = 0;
    uint32_t crc = OggCrc(&ogg[page], PageLength(ogg, page));
    for (int i = 0; i < 4; ++i) ogg[page + 22 + i] = (crc >> (8 * i)) & 0xff;
}

void PatchFirstPage(Bytes& ogg, size_t offset, uint32_t value, int width) {
    PatchPage(ogg, 0, offset, value, width);
}

// The identification header is the only packet of the first page (one segment).
constexpr size_t kOggChannelsAt = 28 + 1 + 6 + 4;
constexpr size_t kOggRateAt = kOggChannelsAt + 1;

// 88200 frames at 44100 Hz make two seconds. Loading by path picks the reader from the .ogg name.
TEST(OggReader, TwoSecondStereoFileDecodesWhole) {
    std::string path = TempPath("music.ogg");
    ASSERT_TRUE(WriteFile(path, EncodeOgg(88200, 2, 44100)));
    Decoded d;
    d.data = ko_audio_LoadAudioPath(path.c_str(), &d.length, &d.channels, &d.format, &d.hertz);
    unlink(path.c_str());
    ASSERT_NE(d.data, nullptr);
    EXPECT_EQ(d.length, 88200);
    EXPECT_EQ(d.channels, 2);
    EXPECT_EQ(d.format, 2);
    EXPECT_EQ(d.hertz, 44100);
    // All 352800 bytes are there and hold the music, not silence.
    const int16_t* s = reinterpret_cast<const int16_t*>(d.data);
    int peak = 0;
    // Checks 176400 samples. A 0.4 sine is about 13100 at 16-bit full scale, so a threshold of
    // 8000 allows for lossy encoding.
    for (long i = 0; i < 88200L * 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    EXPECT_GT(peak, 8000);
}

TEST(OggReader, DamagedAndOutOfRangeStreamsAreRefused) {
    // 8000 frames at 16000 Hz make half a second.
    const Bytes good = EncodeOgg(8000, 1, 16000);
    {
        Decoded d;
        DecodeOgg(good, &d);
        ASSERT_NE(d.data, nullptr) << "the unpatched file must load";
        EXPECT_EQ(d.length, 8000);
        EXPECT_EQ(d.hertz, 16000);
    }
    struct {
        const char* name;
        size_t at;
        uint32_t value;
        int width;
        bool loads;
    } patches[] = {
        {"3 channels", kOggChannelsAt, 3, 1, false}, {"7999 Hz", kOggRateAt, 7999, 4, false},
        {"192001 Hz", kOggRateAt, 192001, 4, false}, {"8000 Hz", kOggRateAt, 8000, 4, true},
        {"192000 Hz", kOggRateAt, 192000, 4, true},
    };
    // Going by these cases, accepted rates run from 8000 to 192000 Hz, both inclusive.
    for (const auto& p : patches) {
        SCOPED_TRACE(p.name);
        Bytes ogg = good;
        PatchFirstPage(ogg, p.at, p.value, p.width);
        Decoded d;
        DecodeOgg(ogg, &d);
        EXPECT_EQ(d.data != nullptr, p.loads);
    }
    // The comment header (start of the second page): lengths that lie about the packet.
    const size_t page2 = PageLength(good, 0);
    // The comment packet starts after the second page's 27-byte header and its lacing values.
    const size_t comment = page2 + 27 + good[page2 + 26];
    // Adding 7 skips the packet type byte and "vorbis".
    const size_t vendorAt = comment + 7;
    // Only the low two bytes are read, which covers the vendor string of the file encoded here.
    const uint32_t vendorLength = good[vendorAt] | (good[vendorAt + 1] << 8);
    const size_t countAt = vendorAt + 4 + vendorLength;
    struct {
        const char* name;
        size_t at;
        uint32_t value;
    } lies[] = {
        {"vendor length -1", vendorAt, 0xffffffffu},
        {"vendor length past the packet", vendorAt, 0x7fffffffu},
        {"comment count overflowing its table", countAt, 0x20000001u},
        {"comment count past the packet", countAt, 1000},
    };
    for (const auto& lie : lies) {
        SCOPED_TRACE(lie.name);
        Bytes ogg = good;
        // The CRC is recomputed, so only the patched length is wrong.
        PatchPage(ogg, page2, lie.at, lie.value, 4);
        Decoded d;
        DecodeOgg(ogg, &d);
        EXPECT_EQ(d.data, nullptr);
    }
    struct {
        const char* name;
        Bytes bytes;
    } broken[] = {
        {"empty", {}},
        {"cut in half", Bytes(good.begin(), good.begin() + good.size() / 2)},
        {"cut before the last page ends", Bytes(good.begin(), good.end() - 3)},
        {"headers only", Bytes(good.begin(), good.begin() + std::min<size_t>(good.size(), 200))},
        {"not Ogg", Build(WavRecipe{})},
    };
    // "not Ogg" feeds a good WAV file to the Ogg reader.
    for (const auto& b : broken) {
        SCOPED_TRACE(b.name);
        Decoded d;
        DecodeOgg(b.bytes, &d);
        EXPECT_EQ(d.data, nullptr);
    }
}

TEST(OggReader, LengthAndSizeLimits) {
    // Silence at 8 kHz encodes quickly; just under and just over ten minutes.
    for (int seconds : {599, 601}) {
        SCOPED_TRACE(seconds);
        // 599 and 601 seconds at 8000 Hz are 4,792,000 and 4,808,000 frames. Because pcm is
        // supplied, frames is passed as 0.
        std::vector<float> silence(8000L * seconds, 0.0f);
        Decoded d;
        DecodeOgg(EncodeOgg(0, 1, 8000, &silence), &d);
        EXPECT_EQ(d.data != nullptr, seconds < kMaxOggSeconds);
        if (d.data) {
            EXPECT_EQ(d.length, 8000 * seconds);
        }
    }
    std::string path = TempPath("big.ogg");
    ASSERT_TRUE(WriteFile(path, EncodeOgg(8000, 1, 8000)));
    // The file-size limit also applies to Ogg files loaded by path.
    ASSERT_EQ(truncate(path.c_str(), kMaxSoundFileBytes + 1), 0);
    Decoded d;
    d.data = ko_audio_LoadAudioPath(path.c_str(), &d.length, &d.channels, &d.format, &d.hertz);
    EXPECT_EQ(d.data, nullptr);
    unlink(path.c_str());
}

// The decoder works in the block the last closed decoder of its thread left behind, tables and
// all: what a file decodes to must not depend on what was decoded there before it, a setup
// that broke off half-built (damaged codebooks) included.
TEST(OggReader, DecodesAlikeWhateverTheThreadDecodedBefore) {
    const Bytes track = EncodeOgg(6000, 2, 22050);
    const Bytes other = EncodeOgg(3000, 1, 44100);
    Bytes damaged = EncodeOgg(3000, 1, 16000);
    const size_t page2 = PageLength(damaged, 0);
    const size_t middle = page2 + PageLength(damaged, page2) / 2;
    // Eight 4-byte words in the middle of the second page are overwritten with varied values. Each
    // patch refixes the CRC, so the pages stay valid and only their content is damaged.
    for (uint32_t i = 0; i < 8; ++i) PatchPage(damaged, page2, middle + 4 * i, 0x9e3779b9u * (i + 1), 4);
    auto decode = [](const Bytes& bytes) {
        Decoded d;
        DecodeOgg(bytes, &d);
        // n is in bytes: frames times channels times bytes per sample. It is 0 on failure, so the
        // copy below is empty.
        size_t n = d.data ? static_cast<size_t>(d.length) * d.channels * d.format : 0;
        // The bytes are copied out before d frees its buffer when the lambda returns.
        return Bytes(d.data, d.data + n);
    };
    Bytes first;
    // Decoding on a fresh thread gives a baseline that nothing decoded earlier on this thread can
    // have affected.
    std::thread([&] { first = decode(track); }).join();  // the thread's first decoder: a new block
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(decode(damaged).empty()) << "the damage must break the setup";
    const Bytes* befores[] = {&other, &damaged, &track};
    // Each earlier file is decoded on this thread, then the track must match the baseline byte for
    // byte.
    for (const Bytes* before : befores) {
        decode(*before);
        EXPECT_TRUE(decode(track) == first);
    }
}

}  // namespace
