// audio_out.cpp: WAV and Ogg Vorbis writers. Depends on audio_out.h, libvorbisenc, libogg.
//
// Sections: WAV | Ogg Vorbis
#include "tools/datagen/audio_out.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace datagen {
namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// Opens for binary writing. The deleter closes the file whenever the handle goes out of scope,
// early returns included; a failed open leaves the handle null, and callers test for that before
// writing.
File Open(const std::string& path) {
    return File(std::fopen(path.c_str(), "wb"), &std::fclose);
}

// Writes low byte first, as RIFF headers require; for example 16 becomes the bytes 16, 0, 0, 0.
void PutU32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xff));
}
void PutU16(std::string& b, uint16_t v) {
    b.push_back(char(v & 0xff));
    b.push_back(char(v >> 8));
}

// Clamping first makes out-of-range samples saturate instead of wrapping. Then 1.0 maps to 32767,
// -1.0 to -32767, and 0.5 to lround(16383.5) = 16384.
int16_t ToPcm(float s) {
    return int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

// ---------------------------------------------------------------- WAV

bool WriteWav(const std::string& path, const Sound& mix) {
    // Two bytes per 16-bit sample over all channels, since `samples` holds every channel
    // interleaved.
    const uint32_t data_bytes = uint32_t(mix.samples.size() * 2);
    std::string b;
    b += "RIFF";
    // The RIFF size counts everything after this field: "WAVE" (4), the fmt chunk (8 + 16) and the
    // data chunk header (8) make 36, plus the sample bytes.
    PutU32(b, 36 + data_bytes);
    b += "WAVEfmt ";
    PutU32(b, 16);
    PutU16(b, 1);  // PCM
    PutU16(b, uint16_t(mix.channels));
    PutU32(b, uint32_t(mix.rate));
    // Byte rate; stereo at 22050 Hz gives 22050 * 2 * 2 = 88200.
    PutU32(b, uint32_t(mix.rate * mix.channels * 2));
    PutU16(b, uint16_t(mix.channels * 2));
    PutU16(b, 16);
    b += "data";
    PutU32(b, data_bytes);
    // The cast keeps the two's-complement bit pattern, so PutU16 writes the signed sample
    // little-endian.
    for (float s : mix.samples) PutU16(b, uint16_t(ToPcm(s)));
    File f = Open(path);
    // The whole file is built in memory first; false when the open fails or the write comes up
    // short.
    return f && std::fwrite(b.data(), 1, b.size(), f.get()) == b.size();
}

// ---------------------------------------------------------------- Ogg Vorbis

namespace {

constexpr int kSerial = 0x546d6274;  // fixed, so runs are byte-identical
constexpr float kQuality = 0.45f;

// False if either the header or the body is written short.
bool WritePage(FILE* f, const ogg_page& page) {
    return std::fwrite(page.header, 1, size_t(page.header_len), f) == size_t(page.header_len) &&
           std::fwrite(page.body, 1, size_t(page.body_len), f) == size_t(page.body_len);
}

}  // namespace

bool WriteOgg(const std::string& path, const Sound& mix, const std::string& title) {
    File f = Open(path);
    if (!f) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Only `vi` has been set up at this point, so it is the only thing to clear on failure.
    if (vorbis_encode_init_vbr(&vi, mix.channels, mix.rate, kQuality) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, kSerial);

    bool ok = true;
    ogg_packet header, comments, codebooks;
    // The three header packets must come before any audio, and the flush below puts them on pages
    // of their own so the audio starts on a fresh page.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) ok = ok && WritePage(f.get(), page);

    // Hands finished blocks to the encoder and writes every full page.
    auto drain = [&] {
        // Passing nullptr to vorbis_analysis leaves each packet with the bitrate manager, which
        // hands it back through vorbis_bitrate_flushpacket.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) ok = ok && WritePage(f.get(), page);
            }
        }
    };
    const int frames = mix.Frames();
    const int kChunk = 4096;
    // Feeds the encoder at most 4096 frames at a time; 10000 frames go in as 4096, 4096 and 1808.
    for (int at = 0; at < frames; at += kChunk) {
        int n = std::min(kChunk, frames - at);
        float** buf = vorbis_analysis_buffer(&vd, n);
        // De-interleaves: the encoder's buffer holds one float array per channel, while `samples`
        // is stored frame by frame.
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < mix.channels; ++c) buf[c][i] = mix.samples[size_t(at + i) * mix.channels + c];
        vorbis_analysis_wrote(&vd, n);
        drain();
    }
    // After the end mark, the drain collects the encoder's last packets and the flush writes the
    // final partial page.
    vorbis_analysis_wrote(&vd, 0);  // end of stream
    drain();
    while (ogg_stream_flush(&os, &page) != 0) ok = ok && WritePage(f.get(), page);

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Once a page write fails `ok` stays false and later pages are not written, but the encoder is
    // still drained and cleared.
    return ok;
}

}  // namespace datagen
