// The application framework: c_App, c_GameDelegate, the ko_app_* module functions, the
// async-event walk and koInit. Depends on runtime/, host/ and the devices of graphics/, audio/
// and input/ (created by the delegate when the game starts, each with the host game as its port).
//
// Sections: globals and koInit - c_App - c_GameDelegate - module functions - async events
#include "host/app.h"

#include "audio/audio.h"
#include "audio/audio_device.h"
#include "graphics/graphics.h"
#include "graphics/renderer.h"
#include "host/display.h"
#include "input/input_device.h"

// ---------------------------------------------------------------------------------------------
// Globals and koInit
// ---------------------------------------------------------------------------------------------

c_App* ko_app__app = nullptr;
c_GameDelegate* ko_app__delegate = nullptr;
KoGame* ko_app__game = nullptr;
int ko_app__devWidth = 0;
int ko_app__devHeight = 0;

namespace {
c_Stack3* asyncSources = nullptr;
c_IAsyncEventSource* asyncCurrent = nullptr;

void MarkAppRoots() {
    gc_mark_q(ko_app__app);
    gc_mark_q(ko_app__delegate);
    gc_mark_q(ko_app__displayModes);
    gc_mark_q(ko_app__desktopMode);
    gc_mark_q(asyncSources);
    if (asyncCurrent) gc_mark_q(dynamic_cast<gc_object*>(asyncCurrent));
}
}  // namespace

void koInit(KoGameInit gameInit) {
    static bool rootsAdded = false;
    if (!rootsAdded) {
        gc_add_roots(MarkAppRoots);
        rootsAdded = true;
    }
    ko_app__app = nullptr;
    ko_app__delegate = nullptr;
    ko_app__game = ko_host_game;
    ko_app__devWidth = 0;
    ko_app__devHeight = 0;
    ko_app__displayModes = Array<c_DisplayMode*>();
    ko_app__desktopMode = nullptr;
    ko_graphics_Init();
    ko_audio_device = nullptr;
    ko_input_device = nullptr;
    gc_assign(asyncSources, (new c_Stack3())->m_new());
    asyncCurrent = nullptr;
    if (gameInit) gameInit();
}

// ---------------------------------------------------------------------------------------------
// c_App
// ---------------------------------------------------------------------------------------------

c_App* c_App::m_new() {
    if (ko_app__app) koError("App has already been created");
    gc_assign(ko_app__app, this);
    gc_assign(ko_app__delegate, (new c_GameDelegate())->m_new());
    ko_app__game->SetDelegate(ko_app__delegate);
    return this;
}

void c_App::p_OnClose() {
    ko_app_EndApp();
}
void c_App::p_OnBack() {
    ko_app_EndApp();
}

// ---------------------------------------------------------------------------------------------
// c_GameDelegate
// ---------------------------------------------------------------------------------------------

c_GameDelegate* c_GameDelegate::m_new() {
    m_graphics = nullptr;
    m_audio = nullptr;
    m_input = nullptr;
    return this;
}

void c_GameDelegate::mark() {
    gc_mark_q(m_graphics);
    gc_mark_q(m_audio);
    gc_mark_q(m_input);
}

void c_GameDelegate::StartGame() {
    gc_assign(m_graphics, new gxtkGraphics(ko_app__game));
    ko_graphics_SetGraphicsDevice(m_graphics);
    ko_graphics_SetFont(nullptr, 32);
    gc_assign(m_audio, new gxtkAudio(ko_app__game));
    ko_audio_SetAudioDevice(m_audio);
    gc_assign(m_input, (new c_InputDevice(ko_app__game))->m_new());
    ko_input_SetInputDevice(m_input);
    ko_app_ValidateDeviceWindow(false);
    ko_app_EnumDisplayModes();
    ko_app__app->p_OnCreate();
}

void c_GameDelegate::SuspendGame() {
    ko_app__app->p_OnSuspend();
    m_audio->Suspend();
}

void c_GameDelegate::ResumeGame() {
    m_audio->Resume();
    ko_app__app->p_OnResume();
}

void c_GameDelegate::UpdateGame() {
    ko_app_ValidateDeviceWindow(true);
    m_input->p_BeginUpdate();
    ko_app__app->p_OnUpdate();
    m_input->p_EndUpdate();
}

// The renderer answers 0 (nothing to draw), 1 (draw the frame) or 2 (draw the loading screen).
void c_GameDelegate::RenderGame() {
    ko_app_ValidateDeviceWindow(true);
    int mode = m_graphics->BeginRender();
    if (mode) ko_graphics_BeginRender();
    if (mode == 2) {
        ko_app__app->p_OnLoading();
    } else {
        ko_app__app->p_OnRender();
    }
    if (mode) ko_graphics_EndRender();
    m_graphics->EndRender();
}

void c_GameDelegate::KeyEvent(int event, int data) {
    m_input->p_KeyEvent(event, data);
    if (event != c_KoGameEvent::KeyDown) return;
    if (data == ko_app_KeyClose) ko_app__app->p_OnClose();
    if (data == ko_app_KeyBack) ko_app__app->p_OnBack();
}

void c_GameDelegate::MouseEvent(int event, int data, float x, float y) {
    m_input->p_MouseEvent(event, data, x, y);
}

void c_GameDelegate::TouchEvent(int event, int data, float x, float y) {
    m_input->p_TouchEvent(event, data, x, y);
}

void c_GameDelegate::MotionEvent(int event, int data, float x, float y, float z) {
    m_input->p_MotionEvent(event, data, x, y, z);
}

void c_GameDelegate::DiscardGraphics() {
    m_graphics->DiscardGraphics();
}

// ---------------------------------------------------------------------------------------------
// Module functions
// ---------------------------------------------------------------------------------------------

void ko_app_SetUpdateRate(int hertz) {
    ko_app__game->SetUpdateRate(hertz);
}
int ko_app_Millisecs() {
    return ko_app__game->Millisecs();
}
int ko_app_DeviceWidth() {
    return ko_app__devWidth;
}
int ko_app_DeviceHeight() {
    return ko_app__devHeight;
}

// The application has no resize hook, so a change is only recorded.
void ko_app_ValidateDeviceWindow(bool /*notifyApp*/) {
    int width = ko_app__game->GetDeviceWidth();
    int height = ko_app__game->GetDeviceHeight();
    if (width == ko_app__devWidth && height == ko_app__devHeight) return;
    ko_app__devWidth = width;
    ko_app__devHeight = height;
}

String ko_app_LoadState() {
    return ko_app__game->LoadState();
}
int ko_app_SaveState(String state) {
    return ko_app__game->SaveState(state);
}
bool ko_app_HasState() {
    return ko_app__game->HasState();
}
String ko_app_KeepDamagedState() {
    return ko_app__game->KeepDamagedState();
}

// The empty runtime error is the framework's normal end of the program (exit status 0).
void ko_app_EndApp() {
    koError("");
    exit(0);
}

// ---------------------------------------------------------------------------------------------
// Async events
// ---------------------------------------------------------------------------------------------

void ko_asyncevent_AddAsyncEventSource(c_IAsyncEventSource* source) {
    asyncSources->p_Push(source);
}

void ko_asyncevent_RemoveAsyncEventSource(c_IAsyncEventSource* source) {
    int n = asyncSources->p_Length2();
    for (int i = 0; i < n; ++i) {
        if (asyncSources->p_Get(i) != source) continue;
        for (int j = i + 1; j < n; ++j) gc_assign(asyncSources->m_data[j - 1], asyncSources->p_Get(j));
        asyncSources->p_Length(n - 1);
        if (asyncCurrent == source) asyncCurrent = nullptr;
        return;
    }
}

// A source that removes itself while being updated clears the current source, so the walk
// stays at the same index and the source that moved into it is not skipped.
void ko_asyncevent_UpdateAsyncEvents() {
    if (asyncCurrent) return;
    int i = 0;
    while (i < asyncSources->p_Length2()) {
        asyncCurrent = asyncSources->p_Get(i);
        asyncCurrent->p_UpdateAsyncEvents();
        if (asyncCurrent) ++i;
    }
    asyncCurrent = nullptr;
}
