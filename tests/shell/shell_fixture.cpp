// Test support for the shell screens (see shell_fixture.h).
// Depends on: shell_fixture.h.
#include "shell_fixture.h"

void ShellTest::BootMenu(int w, int h) {
    Boot(w, h);
    app->p_Reload();
    host->RunUpdates(30);  // the loader's 25 stages
    app->m_Mode = 1;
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
    std::vector<Cmd> out;
    for (int i = 0; i + 15 <= app->m_DrawCount; i += 15) {
        const float* r = app->m_DrawList.Data() + i;
        out.push_back({r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[10], r[11], r[12]});
    }
    return out;
}

std::vector<std::string> ShellTest::TextLines(float r, float g, float b) const {
    std::vector<std::string> lines;
    float lastY = 0;
    for (const Cmd& c : Commands()) {
        if (c.code != app->m_FontImg || !c.Colour(r, g, b)) continue;
        if (lines.empty() || c.y != lastY) lines.emplace_back();
        lines.back() += static_cast<char>(c.frame + 32);
        lastY = c.y;
    }
    return lines;
}

std::vector<Cmd> ShellTest::Rects(float r, float g, float b) const {
    std::vector<Cmd> out;
    for (const Cmd& c : Commands()) {
        if (c.code == -3717 && c.Colour(r, g, b)) out.push_back(c);
    }
    return out;
}

std::vector<Cmd> ShellTest::Images(int image, int frame) const {
    std::vector<Cmd> out;
    for (const Cmd& c : Commands()) {
        if (c.code == image && (frame < 0 || c.frame == frame)) out.push_back(c);
    }
    return out;
}
