// The host game object and the delegate interface through which the host calls the framework.
// KoGame holds the game's flags (started, suspended, update rate) and turns every host event into
// a guarded delegate call followed by one collection step; it is also the port the devices are
// created with (KoPort). Window-system specialisations derive from it (KoGlfwGame,
// KoHeadlessGame). Depends on runtime/ and port/port.h (KoPort, the event codes).
#pragma once

#include <cstdio>

#include "port/port.h"
#include "runtime/runtime.h"

class KoDisplayMode;
class KoStateFileSteps;

// What the host calls on the framework; every operation is a no-op here.
class KoGameDelegate : public Object {
   public:
    virtual void StartGame() {}
    virtual void SuspendGame() {}
    virtual void ResumeGame() {}
    virtual void UpdateGame() {}
    virtual void RenderGame() {}
    virtual void KeyEvent(int /*event*/, int /*data*/) {}
    virtual void MouseEvent(int /*event*/, int /*data*/, float /*x*/, float /*y*/) {}
    virtual void TouchEvent(int /*event*/, int /*data*/, float /*x*/, float /*y*/) {}
    virtual void MotionEvent(int /*event*/, int /*data*/, float /*x*/, float /*y*/, float /*z*/) {}
    virtual void DiscardGraphics() {}
};

class KoGame : public KoPort {
   public:
    KoGame();
    ~KoGame() override;

    virtual void SetDelegate(KoGameDelegate* delegate);
    virtual KoGameDelegate* Delegate();
    void SetKeyboardEnabled(bool enabled) override;
    virtual bool KeyboardEnabled();
    virtual void SetUpdateRate(int hertz);
    virtual int UpdateRate();
    virtual bool Started();
    virtual bool Suspended();
    virtual int Millisecs();
    virtual void GetDate(Array<int> date);
    // Saves the record (a KoStateSaveResult, host/state_file.h) through the state file steps.
    virtual int SaveState(String state);
    virtual String LoadState();
    // Whether there is a state file at all (there is none before the first save).
    virtual bool HasState();
    // Keeps the state file's bytes beside it, in ko_host_DamagedStateFile (replacing an older
    // copy), written as carefully as a save: the full path of the copy, or the empty string when
    // the file is missing or empty or the copy could not be written.
    virtual String KeepDamagedState();
    // The disk steps SaveState and KeepDamagedState take; null (the default) for the real disk.
    void SetStateFileSteps(KoStateFileSteps* steps);
    virtual String LoadString(String path);
    bool PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                      Array<bool> buttons) override;
    virtual void OpenUrl(String url);
    virtual void SetMouseVisible(bool visible);
    int GetDeviceWidth() override;
    int GetDeviceHeight() override;
    int GraphicsSeq() override;  // ko_graphics_seq
    virtual void SetDeviceWindow(int width, int height, int flags);
    // The game's fullscreen switch: a fullscreen window of width x height, or a window of that
    // size, in the desktop's colour depth where the host knows it. True when the window is a
    // fullscreen one afterwards (a host may refuse the switch and keep the window it has); this
    // base host only hands the size to SetDeviceWindow and reports the switch as made.
    virtual bool SwitchFullscreen(int width, int height, bool fullscreen);
    virtual Array<KoDisplayMode*> GetDisplayModes();
    virtual KoDisplayMode* GetDesktopMode();
    virtual void SetSwapInterval(int interval);
    virtual String PathToFilePath(String path);
    FILE* OpenFile(String path, String mode) override;
    KoReadFile* OpenReadFile(String path) override;
    virtual unsigned char* LoadData(String path, int* length);
    unsigned char* LoadImageData(String path, int* width, int* height, int* depth) override;
    unsigned char* LoadAudioData(String path, int* length, int* channels, int* format, int* hertz) override;
    virtual void Die(ThrowableObject* ex);
    virtual void gc_collect();

    // Guarded entry points: each checks its guard, calls the delegate with any escaping game
    // exception turned into Die, then runs one collection step.
    virtual void StartGame();
    virtual void SuspendGame();
    virtual void ResumeGame();
    virtual void UpdateGame();
    virtual void RenderGame();
    virtual void KeyEvent(int event, int data);
    virtual void MouseEvent(int event, int data, float x, float y);
    virtual void TouchEvent(int event, int data, float x, float y);
    virtual void MotionEvent(int event, int data, float x, float y, float z);
    virtual void DiscardGraphics();

   protected:
    KoGameDelegate* delegate;
    bool keyboardEnabled;
    int updateRate;
    bool started;
    bool suspended;

   private:
    template <class Call>
    void Deliver(Call call);
    int deliveryDepth = 0;  // delegate calls under way (more than one when one calls the host)
    KoStateFileSteps* stateSteps = nullptr;
};

// The current host game (set by the KoGame constructor); the window-system callbacks reach
// the game only through it. The devices never read it: they are handed their port.
extern KoGame* ko_host_game;

// The program's arguments, stored by the entry point and otherwise unused.
extern int ko_host_argc;
extern const char** ko_host_argv;

// Graphics sequence number: 0 while no OpenGL context exists, raised by one every time the host
// opens a window with a new context. Surfaces ask for it through their port (GraphicsSeq) and
// compare their own copy with it to know that their texture has to be created again.
extern int ko_graphics_seq;
