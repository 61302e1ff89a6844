// test_png.h: writes small PNG files for the graphics tests (stored, uncompressed deflate), plus
// deliberately hostile ones (a deflate bomb). Header-only test helper.
// Depends on: tests/common/files.h (writing the file), the C++ standard library.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/common/files.h"

namespace testpng {

inline uint32_t Crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back((uint8_t)(v >> s));
}

inline void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    Put32(out, (uint32_t)body.size());
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, Crc32(out.data() + start, out.size() - start));
}

// zlib stream holding `raw` in stored deflate blocks.
inline std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    do {
        size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
        z.push_back(pos + n == raw.size() ? 1 : 0);
        z.push_back((uint8_t)n), z.push_back((uint8_t)(n >> 8));
        z.push_back((uint8_t)~n), z.push_back((uint8_t)(~n >> 8));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
    Put32(z, b << 16 | a);
    return z;
}

// zlib stream that inflates to `bytes` zero bytes from very little input (fixed-Huffman block of
// one literal 0 and then repeated length-258, distance-1 copies). Adler is left wrong on purpose:
// the decoder must give up long before it could check it.
inline std::vector<uint8_t> ZeroBombZlib(size_t bytes) {
    std::vector<uint8_t> z = {0x78, 0x01};
    uint32_t acc = 0;
    int nbits = 0;
    auto bits = [&](uint32_t v, int n) {  // LSB-first
        acc |= v << nbits;
        nbits += n;
        while (nbits >= 8) z.push_back((uint8_t)acc), acc >>= 8, nbits -= 8;
    };
    auto huff = [&](uint32_t code, int n) {  // Huffman codes go MSB-first
        for (int i = n - 1; i >= 0; --i) bits((code >> i) & 1, 1);
    };
    bits(1, 1), bits(1, 2);  // final block, fixed Huffman
    huff(0x30, 8);           // literal 0
    for (size_t done = 1; done + 258 <= bytes; done += 258) {
        huff(0xC5, 8);  // length code 285 = 258
        huff(0, 5);     // distance code 0 = 1
    }
    huff(0, 7);  // end of block
    if (nbits) z.push_back((uint8_t)acc);
    Put32(z, 0);
    return z;
}

inline std::vector<uint8_t> PngFromZlib(int w, int h, int channels, const std::vector<uint8_t>& zlib) {
    static const uint8_t kColourType[5] = {0, 0, 4, 2, 6};
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, (uint32_t)w), Put32(ihdr, (uint32_t)h);
    ihdr.insert(ihdr.end(), {8, kColourType[channels], 0, 0, 0});
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", zlib);
    Chunk(out, "IEND", {});
    return out;
}

// PNG bytes of a w x h image with `channels` 8-bit channels (1 grey, 2 grey+alpha, 3 RGB, 4 RGBA).
inline std::vector<uint8_t> Encode(int w, int h, int channels, const std::vector<uint8_t>& px) {
    std::vector<uint8_t> raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);  // filter: none
        raw.insert(raw.end(), px.begin() + (size_t)y * w * channels,
                   px.begin() + (size_t)(y + 1) * w * channels);
    }
    return PngFromZlib(w, h, channels, StoredZlib(raw));
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    testfs::WriteFile(path, bytes);
}

inline void Write(const std::string& path, int w, int h, int channels, const std::vector<uint8_t>& px) {
    WriteFile(path, Encode(w, h, channels, px));
}

}  // namespace testpng
