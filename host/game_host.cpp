// KoGame: the base behaviour of the host game and its guarded entry points. The file and state
// operations of KoGame live in host/data.cpp. Depends on runtime/.
#include "host/game_host.h"

#include <cstdlib>

#include "host/display.h"

KoGame* ko_host_game = nullptr;
int ko_host_argc = 0;
const char** ko_host_argv = nullptr;
int ko_graphics_seq = 0;

KoGame::KoGame()
    : delegate(nullptr), keyboardEnabled(false), updateRate(0), started(false), suspended(false) {
    ko_host_game = this;
}

KoGame::~KoGame() {
    if (ko_host_game == this) ko_host_game = nullptr;
}

void KoGame::SetDelegate(KoGameDelegate* d) {
    delegate = d;
}
KoGameDelegate* KoGame::Delegate() {
    return delegate;
}
void KoGame::SetKeyboardEnabled(bool enabled) {
    keyboardEnabled = enabled;
}
bool KoGame::KeyboardEnabled() {
    return keyboardEnabled;
}
void KoGame::SetUpdateRate(int hertz) {
    updateRate = hertz;
}
int KoGame::UpdateRate() {
    return updateRate;
}
bool KoGame::Started() {
    return started;
}
bool KoGame::Suspended() {
    return suspended;
}
int KoGame::Millisecs() {
    return 0;
}

bool KoGame::PollJoystick(int, Array<float>, Array<float>, Array<float>, Array<bool>) {
    return false;
}
void KoGame::OpenUrl(String) {}
void KoGame::SetMouseVisible(bool) {}
int KoGame::GetDeviceWidth() {
    return 0;
}
int KoGame::GetDeviceHeight() {
    return 0;
}
int KoGame::GraphicsSeq() {
    return ko_graphics_seq;
}
void KoGame::SetDeviceWindow(int, int, int) {}
bool KoGame::SwitchFullscreen(int width, int height, bool fullscreen) {
    SetDeviceWindow(width, height, fullscreen ? 1 : 0);
    return fullscreen;
}
Array<KoDisplayMode*> KoGame::GetDisplayModes() {
    return Array<KoDisplayMode*>();
}
KoDisplayMode* KoGame::GetDesktopMode() {
    return nullptr;
}
void KoGame::SetSwapInterval(int) {}
String KoGame::PathToFilePath(String path) {
    return path;
}
unsigned char* KoGame::LoadImageData(String, int*, int*, int*) {
    return nullptr;
}
unsigned char* KoGame::LoadAudioData(String, int*, int*, int*, int*) {
    return nullptr;
}

void KoGame::Die(ThrowableObject*) {
    koPrint("Vesper Runtime Error : Uncaught Vesper Exception");
    exit(-1);
}

// One collection step. The host holds the delegate, so it is marked first.
void KoGame::gc_collect() {
    gc_mark_scan(delegate);
    ::gc_collect();
}

// ---------------------------------------------------------------------------------------------
// Guarded entry points
// ---------------------------------------------------------------------------------------------

// The step runs only when the outermost call returns. A call made from inside another one (the
// key releases of a window re-created by a fullscreen switch in the middle of an update) must
// not collect: the update still holds objects in local variables that no root reaches.
template <class Call>
void KoGame::Deliver(Call call) {
    ++deliveryDepth;
    try {
        if (delegate) call(delegate);
    } catch (ThrowableObject* ex) {
        Die(ex);
    }
    --deliveryDepth;
    if (deliveryDepth == 0) gc_collect();
}

void KoGame::StartGame() {
    if (started) return;
    started = true;
    Deliver([](KoGameDelegate* d) { d->StartGame(); });
}

void KoGame::SuspendGame() {
    if (!started || suspended) return;
    suspended = true;
    Deliver([](KoGameDelegate* d) { d->SuspendGame(); });
}

void KoGame::ResumeGame() {
    if (!started || !suspended) return;
    suspended = false;
    Deliver([](KoGameDelegate* d) { d->ResumeGame(); });
}

void KoGame::UpdateGame() {
    if (!started || suspended) return;
    Deliver([](KoGameDelegate* d) { d->UpdateGame(); });
}

void KoGame::RenderGame() {
    if (!started) return;
    Deliver([](KoGameDelegate* d) { d->RenderGame(); });
}

void KoGame::KeyEvent(int event, int data) {
    if (!started) return;
    Deliver([=](KoGameDelegate* d) { d->KeyEvent(event, data); });
}

void KoGame::MouseEvent(int event, int data, float x, float y) {
    if (!started) return;
    Deliver([=](KoGameDelegate* d) { d->MouseEvent(event, data, x, y); });
}

void KoGame::TouchEvent(int event, int data, float x, float y) {
    if (!started) return;
    Deliver([=](KoGameDelegate* d) { d->TouchEvent(event, data, x, y); });
}

void KoGame::MotionEvent(int event, int data, float x, float y, float z) {
    if (!started) return;
    Deliver([=](KoGameDelegate* d) { d->MotionEvent(event, data, x, y, z); });
}

void KoGame::DiscardGraphics() {
    if (!started) return;
    Deliver([](KoGameDelegate* d) { d->DiscardGraphics(); });
}
