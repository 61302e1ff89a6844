// Sound data loading: decodes a WAV (our own chunk reader) or an Ogg Vorbis file (stb_vorbis,
// compiled into this library) into interleaved PCM for the audio device: whole, for effects, or
// a piece at a time while it plays, for music.
// Depends on: runtime (String, gc_ext_malloced), the C stdio FILE a port opens, port/port.h (the
// positioned-read file music streams from).
#pragma once

#include <cstdio>
#include <memory>

#include "port/port.h"
#include "runtime/strings.h"

// Sound files bigger than this are refused before any decoding starts.
constexpr long kMaxSoundFileBytes = 64L * 1024 * 1024;
// Decoding an Ogg stream whole stops with a failure past this much audio (a streamed one may
// run as long as it likes: its memory does not grow with its length).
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
// LoadOGG with a tighter length limit: a stream of more than `maxFrames` sample frames is
// refused as soon as decoding passes it. Bounds the work one file may cause (the fuzz target).
unsigned char* LoadOGGWithin(FILE* f, long long maxFrames, int* length, int* channels, int* format,
                             int* hertz);

// The body of a port's LoadAudioData: picks the reader by the extension of `path` and
// decodes the already opened `f` (the caller opened it from `path` and closes it). On success
// the data size is reported to the collector as memory held outside it.
unsigned char* ko_audio_LoadAudioFile(FILE* f, const String& path, int* length, int* channels, int* format,
                                      int* hertz);

// Opens `path` as a plain file path (no game-path mapping) and loads it as above; for tools and
// for ports with no path mapping of their own.
unsigned char* ko_audio_LoadAudioPath(const char* path, int* length, int* channels, int* format, int* hertz);

// Music, decoded a piece at a time while it plays, so that memory does not grow with the length
// of the track. Plain C++ (no String, no collected object): the audio device drives it from its
// streaming thread.
class MusicDecoder {
   public:
    virtual ~MusicDecoder() = default;
    int channels = 0;  // 1 or 2
    int format = 0;    // bytes per sample: 1 (unsigned) or 2 (signed)
    int hertz = 0;

    // Decodes up to `frames` sample frames into `out` (interleaved, `format` bytes per sample).
    // Returns the frames written, fewer than asked only at the end of the stream; 0 at its end;
    // -1 once the stream has failed (a read error or damaged data), and -1 again after that.
    virtual int Read(unsigned char* out, int frames) = 0;
    // Back to the first sample, for the next pass of a looping track; false when that fails.
    virtual bool Rewind() = 0;
};

// Opens a music file for decoding a piece at a time; the extension picks the reader, as for
// LoadAudioFile. Ogg Vorbis is decoded from the file as it plays (the decoder keeps `f` and
// closes it); any other kind is decoded whole here and handed out from memory (`f` is closed
// now). Null when the file cannot be played: the same checks as LoadOGG and LoadWAV, except
// the length limit. `f` is closed in every case.
std::unique_ptr<MusicDecoder> OpenMusicDecoder(FILE* f, const String& path);

// The same for a file the port opened for positioned reads (the decoder owns it): the decoder
// reads it through a stdio stream of its own whose position lives in this process alone, so a
// forked copy of the process cannot move where the music reads next.
std::unique_ptr<MusicDecoder> OpenMusicDecoder(std::unique_ptr<KoReadFile> file, const String& path);
