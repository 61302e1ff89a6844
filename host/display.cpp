// The framework's display modes: the start-up enumeration of distinct screen sizes.
// Depends on runtime/ (c_IntMap, c_Stack) and host/app.h.
#include "host/display.h"

#include "host/app.h"
#include "host/game_host.h"

Array<c_DisplayMode*> ko_app__displayModes;
c_DisplayMode* ko_app__desktopMode = nullptr;

c_DisplayMode* c_DisplayMode::m_new(int width, int height) {
    m_width = width;
    m_height = height;
    return this;
}

c_DisplayMode* c_DisplayMode::m_new2() {
    return this;
}

// A size reported again with another depth or refresh rate is listed once.
void ko_app_EnumDisplayModes() {
    Array<KoDisplayMode*> modes = ko_app__game->GetDisplayModes();
    c_IntMap* seen = (new c_IntMap())->m_new();
    c_Stack* sizes = (new c_Stack())->m_new();
    for (int i = 0; i < modes.Length(); ++i) {
        KoDisplayMode* mode = modes[i];
        int key = (mode->width << 16) | mode->height;
        if (seen->p_Contains(key)) continue;
        c_DisplayMode* size = (new c_DisplayMode())->m_new(mode->width, mode->height);
        seen->p_Set(key, size);
        sizes->p_Push(size);
    }
    gc_assign(ko_app__displayModes, sizes->p_ToArray());

    KoDisplayMode* desktop = ko_app__game->GetDesktopMode();
    c_DisplayMode* desktopMode = new c_DisplayMode();
    if (desktop) {
        desktopMode->m_new(desktop->width, desktop->height);
    } else {
        desktopMode->m_new(ko_app__devWidth, ko_app__devHeight);
    }
    gc_assign(ko_app__desktopMode, desktopMode);
}
