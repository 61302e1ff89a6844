// Fuzz support: hands a fuzzer's bytes to a loader as an open, seekable FILE*, which is how the
// host hands game files to the image and sound decoders and to the text loader.
// Depends on: the C library (fmemopen).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// A read-only stream over `data`; an empty input is an empty file. Close it with fclose.
inline FILE* OpenBytes(const uint8_t* data, size_t size) {
    if (size == 0) return fopen("/dev/null", "rb");
    return fmemopen(const_cast<uint8_t*>(data), size, "rb");
}

// Reads every byte of a decoder's output so that a block shorter than it claims shows up as a
// sanitizer report right here, and so that the read cannot be optimised away.
inline unsigned TouchAll(const unsigned char* p, size_t n) {
    unsigned sum = 0;
    for (size_t i = 0; i < n; ++i) sum = sum * 31 + p[i];
    return sum;
}

// A finding that is not a memory error: a wrong result. Aborting makes libFuzzer keep the input.
#define FUZZ_CHECK(cond)                                                                   \
    do {                                                                                   \
        if (!(cond)) {                                                                     \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            __builtin_trap();                                                              \
        }                                                                                  \
    } while (0)
