// Test support for the shell screens (see shell_fixture.h).
// Depends on: shell_fixture.h.
#include "shell_fixture.h"

// Boots the game to a settled menu and gives the shell tests one way to drive it: each input
// helper sends one host event and then runs whole frames, so the next update sees the event and
// the render lays out the result. BootMenu must run first, since it reads the scale from the first
// render and the pointer helpers multiply virtual coordinates by it. The readers pass the app to
// draw_reader.
void ShellTest::BootMenu(int w, int h) {
    Boot(w, h);
    app->p_Reload();
    host->RunUpdates(30);  // the loader's 25 stages
    app->m_Mode = ids::kModeMenu;
    app->m_MenuY = 0;
    app->m_MenuSel = 1;
    app->m_Difficulty = 1;
    host->RunRenders(1);
    scale = app->m_ScaleX;
    Frames(1);
}

void ShellTest::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        host->RunUpdates(1);
        host->RunRenders(1);
    }
}

void ShellTest::Press(int key) {
    host->KeyDown(key);
    Frames(1);
    host->KeyUp(key);
    Frames(1);
}

void ShellTest::PointerDown(float x, float y) {
    host->MouseDown(0, x * scale, y * scale);
    Frames(1);
}

void ShellTest::PointerMove(float x, float y) {
    host->MouseMove(x * scale, y * scale);
    Frames(1);
}

void ShellTest::PointerUp() {
    host->MouseUp(0, 0, 0);
    Frames(1);
}

std::vector<Cmd> ShellTest::Commands() const {
    return draw_reader::Commands(app);
}

std::vector<std::string> ShellTest::TextLines(float r, float g, float b) const {
    return draw_reader::TextLines(app, r, g, b);
}

std::vector<Cmd> ShellTest::Rects(float r, float g, float b) const {
    return draw_reader::Rects(app, r, g, b);
}

std::vector<Cmd> ShellTest::Images(int image, int frame) const {
    return draw_reader::Images(app, image, frame);
}
