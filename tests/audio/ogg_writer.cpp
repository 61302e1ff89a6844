// Test helper: a minimal libvorbisenc encoder loop (quality-based VBR) writing one Ogg stream.
// Depends on: tests/audio/ogg_writer.h, libvorbisenc, libvorbis, libogg.
#include "tests/audio/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Writes every page the stream has ready, header then body. A flush also forces out a partial
// page, which the headers need before audio and the end needs after the last packet. Without a
// flush, only full pages are written. Returns false on the first short write.
bool WritePages(ogg_stream_state* os, FILE* out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(os, &page) : ogg_stream_pageout(os, &page)) {
        if (fwrite(page.header, 1, page.header_len, out) != static_cast<size_t>(page.header_len))
            return false;
        if (fwrite(page.body, 1, page.body_len, out) != static_cast<size_t>(page.body_len)) return false;
    }
    return true;
}

}  // namespace

bool WriteOggFile(const std::string& path, const std::vector<float>& interleaved, int channels, int hertz) {
    FILE* out = fopen(path.c_str(), "wb");
    if (!out) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // If VBR setup fails, nothing below is initialised. Only vi is cleared, and the function
    // returns false, leaving an empty file behind.
    bool ok = vorbis_encode_init_vbr(&vi, channels, hertz, 0.3f) == 0;
    vorbis_comment vc;
    vorbis_dsp_state vd;
    vorbis_block vb;
    ogg_stream_state os;
    if (ok) {
        vorbis_comment_init(&vc);
        vorbis_analysis_init(&vd, &vi);
        vorbis_block_init(&vd, &vb);
        // The stream's serial number. It is fixed because the file holds just this one stream.
        ogg_stream_init(&os, 1234);
        ogg_packet id, comment, code;
        vorbis_analysis_headerout(&vd, &vc, &id, &comment, &code);
        ogg_stream_packetin(&os, &id);
        ogg_stream_packetin(&os, &comment);
        ogg_stream_packetin(&os, &code);
        ok = WritePages(&os, out, true);
        // Integer division drops any incomplete last frame. For example, 44100 stereo samples make
        // 22050 frames, fed as 21 chunks of 1024 and one of 546.
        const long frames = static_cast<long>(interleaved.size()) / channels;
        const long chunk = 1024;
        // The loop runs one pass past the data. With n at 0 it reports the end, drains the last
        // blocks and then breaks.
        for (long at = 0; ok;) {
            long n = (frames - at < chunk) ? frames - at : chunk;
            if (n > 0) {
                float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
                for (long i = 0; i < n; ++i) {
                    // Splits each interleaved frame into the encoder's per-channel buffers.
                    for (int c = 0; c < channels; ++c) buffer[c][i] = interleaved[(at + i) * channels + c];
                }
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n > 0 ? n : 0));  // 0 marks the end
            while (ok && vorbis_analysis_blockout(&vd, &vb) == 1) {
                vorbis_analysis(&vb, nullptr);
                vorbis_bitrate_addblock(&vb);
                ogg_packet packet;
                while (ok && vorbis_bitrate_flushpacket(&vd, &packet)) {
                    ogg_stream_packetin(&os, &packet);
                    ok = WritePages(&os, out, false);
                }
            }
            if (n <= 0) break;
            at += n;
        }
        // The final flush writes out the last partial page, which holds the end of the stream.
        ok = ok && WritePages(&os, out, true);
        ogg_stream_clear(&os);
        vorbis_block_clear(&vb);
        vorbis_dsp_clear(&vd);
        vorbis_comment_clear(&vc);
    }
    vorbis_info_clear(&vi);
    // fclose is checked too, so a failed final write also makes the call fail.
    return fclose(out) == 0 && ok;
}
