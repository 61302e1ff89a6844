// image_file.h: decoding of the game's image files (PNG only) into a pixel copy, hardened for
// broken or hostile files: a bad file gives null, never a crash or a giant allocation.
// Depends on: the C standard library only (the decoder is compiled into image_file.cpp).
#pragma once

#include <cstdio>

// Refusal limits, checked before any pixel is decoded.
constexpr long kImageFileMaxBytes = 64L * 1024 * 1024;        // the file itself
constexpr int kImageMaxSide = 16384;                          // width and height each
constexpr long kImagePixelCopyMaxBytes = 128L * 1024 * 1024;  // width * height * channels
// ... and pixel rows bigger than the file could inflate to (deflate's 1032 to 1) are refused too.

// Decodes the PNG in `f` (read from its current position; the caller closes it) keeping the
// file's own channel count (1 grey, 2 grey+alpha, 3 RGB, 4 RGBA; 16-bit channels come back as 8).
// Returns the pixels, rows top to bottom without padding, allocated with malloc (release with
// free), or null when the file is not a readable PNG or breaks a limit above.
unsigned char* koDecodeImageFile(FILE* f, int* width, int* height, int* depth);
