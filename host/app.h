// The application framework: the application base class c_App, the delegate c_GameDelegate that
// the host calls (it creates the renderer, audio device and input device and routes every host
// event to them and to the application), the ko_app_* module functions through which the game
// reaches the host, the async-event walk, and koInit, the framework's global initialisation.
// Depends on runtime/, host/game_host.h; app.cpp also on graphics/, audio/ and input/.
#pragma once

#include "host/game_host.h"

class gxtkGraphics;
class gxtkAudio;
class c_InputDevice;

class c_App : public Object {
   public:
    c_App* m_new();
    virtual void p_OnCreate() {}
    virtual void p_OnSuspend() {}
    virtual void p_OnResume() {}
    virtual void p_OnUpdate() {}
    virtual void p_OnRender() {}
    void p_OnResize() {}
    void p_OnLoading() {}
    void p_OnClose();
    void p_OnBack();
};

class c_GameDelegate : public KoGameDelegate {
   public:
    gxtkGraphics* m_graphics = nullptr;
    gxtkAudio* m_audio = nullptr;
    c_InputDevice* m_input = nullptr;

    c_GameDelegate* m_new();
    void StartGame() override;
    void SuspendGame() override;
    void ResumeGame() override;
    void UpdateGame() override;
    void RenderGame() override;
    void KeyEvent(int event, int data) override;
    void MouseEvent(int event, int data, float x, float y) override;
    void TouchEvent(int event, int data, float x, float y) override;
    void MotionEvent(int event, int data, float x, float y, float z) override;
    void DiscardGraphics() override;
    void mark() override;
};

// The framework key codes the delegate itself acts on.
const int ko_app_KeyBack = 416;
const int ko_app_KeyClose = 432;

// Application module globals (set by koInit).
extern c_App* ko_app__app;
extern c_GameDelegate* ko_app__delegate;
extern KoGame* ko_app__game;
extern int ko_app__devWidth;
extern int ko_app__devHeight;

void ko_app_SetUpdateRate(int hertz);
int ko_app_Millisecs();
int ko_app_DeviceWidth();
int ko_app_DeviceHeight();
void ko_app_ValidateDeviceWindow(bool notifyApp);
String ko_app_LoadState();
int ko_app_SaveState(String state);
// Whether a record was ever saved; and the stored record kept aside before a damaged one is
// overwritten (the copy's full path, or empty when none was kept). See KoGame.
bool ko_app_HasState();
String ko_app_KeepDamagedState();
[[noreturn]] void ko_app_EndApp();

// An asynchronous event source, polled once per update.
class c_IAsyncEventSource : public gc_interface {
   public:
    virtual void p_UpdateAsyncEvents() = 0;
};

void ko_asyncevent_AddAsyncEventSource(c_IAsyncEventSource* source);
void ko_asyncevent_RemoveAsyncEventSource(c_IAsyncEventSource* source);
void ko_asyncevent_UpdateAsyncEvents();

// The game's part of koInit: gives the game's module globals their initial value.
typedef void (*KoGameInit)();

// Gives every module global of the framework its initial value, then runs `gameInit` (null:
// a framework with no game globals of its own). The entry point hands over the game's init, so
// the framework neither includes nor links the game.
void koInit(KoGameInit gameInit);
