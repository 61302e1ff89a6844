// Sound data loading: decodes a WAV (our own chunk reader) or an Ogg Vorbis file (stb_vorbis,
// compiled into this library) into interleaved PCM for the audio device.
// Depends on: runtime (String, gc_ext_malloced), the C stdio FILE the host opens.
#pragma once

#include <cstdio>

#include "runtime/strings.h"

// Sound files bigger than this are refused before any decoding starts.
constexpr long kMaxSoundFileBytes = 64L * 1024 * 1024;
// Decoding an Ogg stream stops with a failure past this much audio.
constexpr int kMaxOggSeconds = 10 * 60;
constexpr int kMinOggHertz = 8000;
constexpr int kMaxOggHertz = 192000;

// Which reader a path goes to; the extension decides, ignoring case.
enum class SoundFileKind { kUnknown, kWav, kOgg };
SoundFileKind SoundFileKindOf(const String& path);

// Reads 4 bytes as a little-endian 32-bit value; -1 when fewer than 4 could be read.
int readInt(FILE* f);

// Both readers take a file open for reading at its start and leave it open. On success they
// return a malloc'ed block of length * channels * format bytes (the caller frees it) and fill
// the four out-parameters; on any failure they return null and leave them alone.
//   length: sample frames, channels: 1 or 2, format: bytes per sample (1 unsigned, 2 signed),
//   hertz: sample rate.
unsigned char* LoadWAV(FILE* f, int* length, int* channels, int* format, int* hertz);
unsigned char* LoadOGG(FILE* f, int* length, int* channels, int* format, int* hertz);

// The body of the host's LoadAudioData: picks the reader by the extension of `path` and
// decodes the already opened `f` (the caller opened it from `path` and closes it). On success
// the data size is reported to the collector as memory held outside it.
unsigned char* ko_audio_LoadAudioFile(FILE* f, const String& path, int* length, int* channels, int* format,
                                      int* hertz);

// Opens `path` as a plain file path (no game-path mapping) and loads it as above; for tools and
// for hosts with no path mapping of their own.
unsigned char* ko_audio_LoadAudioPath(const char* path, int* length, int* channels, int* format, int* hertz);
