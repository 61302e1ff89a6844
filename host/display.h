// Display modes: the host's mode records (KoDisplayMode, KoGlfwVideoMode), the framework's
// c_DisplayMode, and the start-up list of distinct screen sizes (ko_app_EnumDisplayModes).
// Depends on runtime/; display.cpp also on host/app.h (the application module's game and
// cached device size).
#pragma once

#include "runtime/runtime.h"

// A screen mode as the host reports it; this host knows only the size.
class KoDisplayMode : public Object {
   public:
    int width = 0;
    int height = 0;
    int format = 0;
    int hertz = 0;
    int flags = 0;
};

// A window-system video mode: size and bits per colour channel.
class KoGlfwVideoMode : public Object {
   public:
    int width = 0;
    int height = 0;
    int red = 0;
    int green = 0;
    int blue = 0;
};

class c_DisplayMode : public Object {
   public:
    int m_width = 0;
    int m_height = 0;
    c_DisplayMode* m_new(int width, int height);
    c_DisplayMode* m_new2();
};

// Distinct screen sizes in order of first appearance, and the desktop's mode; set once at start.
extern Array<c_DisplayMode*> ko_app__displayModes;
extern c_DisplayMode* ko_app__desktopMode;

void ko_app_EnumDisplayModes();
