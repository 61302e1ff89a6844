// What a port supplies to the devices: the one list of everything the renderer, the surfaces,
// the audio device and the input device ask of the platform they run on, and the event codes in
// which a port speaks to the framework. The host creates each device with a KoPort; the devices
// know nothing else of it. The desktop host (KoGlfwGame) and the windowless host (KoHeadlessGame)
// supply it through KoGame; a device test supplies a small fake of its own.
// Depends on runtime/ (String, Array) and the C stdio FILE.
#pragma once

#include <cstdio>

#include "runtime/runtime.h"

// Kinds of event a port passes through KoGame's KeyEvent/MouseEvent/TouchEvent/MotionEvent,
// and that the input device reads.
class c_KoGameEvent {
   public:
    enum {
        KeyDown = 1,
        KeyUp = 2,
        KeyChar = 3,
        MouseDown = 4,
        MouseUp = 5,
        MouseMove = 6,
        TouchDown = 7,
        TouchUp = 8,
        TouchMove = 9,
        MotionAccel = 10,
    };
};

// A file opened for reading at any offset. It keeps no position of its own, so a forked copy of
// the process reading it moves nothing the parent reads from (a shared stdio stream or
// descriptor offset would). The music stream reads its track through one while it plays.
class KoReadFile {
   public:
    virtual ~KoReadFile() = default;
    // The file's length in bytes, or -1 when it cannot be told.
    virtual long long Size() = 0;
    // Reads up to `count` bytes from `offset` into `out`: the bytes read (fewer only at the end of
    // the file, 0 past it), or -1 on a read error.
    virtual long ReadAt(long long offset, void* out, long count) = 0;
};

class KoPort {
   public:
    // ---- the window (renderer, surfaces)
    // The drawable size in pixels, 0 x 0 while there is no window.
    virtual int GetDeviceWidth() = 0;
    virtual int GetDeviceHeight() = 0;
    // The graphics sequence number: 0 while no OpenGL context exists, raised by one every time
    // the port opens a window with a new context. A surface whose texture was made under another
    // number has to make it again.
    virtual int GraphicsSeq() = 0;

    // ---- files (renderer, audio device), addressed by game paths ("vesper://data/...")
    // The file opened for reading or writing, or null.
    virtual FILE* OpenFile(String path, String mode) = 0;
    // The file opened for positioned reads (the caller deletes it), or null.
    virtual KoReadFile* OpenReadFile(String path) = 0;
    // Decoded pixels with the file's own channel count (malloc'd; the caller frees), or null.
    virtual unsigned char* LoadImageData(String path, int* width, int* height, int* depth) = 0;
    // Decoded samples (malloc'd; the caller frees), or null.
    virtual unsigned char* LoadAudioData(String path, int* length, int* channels, int* format,
                                         int* hertz) = 0;

    // ---- input (input device)
    // Fills joystick unit `port`'s sticks and buttons; false when there is no such unit.
    virtual bool PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                              Array<bool> buttons) = 0;
    // Shows or hides the on-screen keyboard where the platform has one.
    virtual void SetKeyboardEnabled(bool enabled) = 0;

    // ---- music (audio device)
    // Whether the audio device keeps the music's queue full from a thread of its own. A port
    // whose platform has no threads answers false and calls gxtkAudio::PumpMusic from its frame.
    virtual bool MusicNeedsThread() { return true; }

    virtual ~KoPort() = default;
};
