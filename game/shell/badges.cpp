// Badges: the badge table (name and description per badge number), the pop-up strip that
// slides an earned badge's name in from the left edge, and the scrolling badges box.
// Depends on: game/myapp.h, game/globals.h (jscrw, jscrh), game/shell/shell_ui.h.
//
// Sections: table | pop-up strip | badges box
#include "game/globals.h"
#include "game/myapp.h"
#include "game/shell/shell_ui.h"

// ================================================================ table

namespace {

struct BadgeEntry {
    int number;
    const char* text;  // name and description joined by "|"
};

const BadgeEntry kBadgeTable[] = {
    {0, "Test Badge|This is a Test Badge which has no purpose."},
};

// Field `index` of the "|"-separated text, or "" when the text has fewer fields.
String Field(const String& text, int index) {
    int start = 0;
    for (int i = 0; i < index; ++i) {
        int bar = text.Find("|", start);
        if (bar < 0) return String();
        start = bar + 1;
    }
    int end = text.Find("|", start);
    return end < 0 ? text.Slice(start) : text.Slice(start, end);
}

}  // namespace

String c_MyApp::p_BadgeID(int n) {
    for (const BadgeEntry& entry : kBadgeTable) {
        if (entry.number == n) return String(entry.text);
    }
    return String();
}

String c_MyApp::p_BadgeName(int n) {
    return Field(p_BadgeID(n), 0);
}

String c_MyApp::p_BadgeDetail(int n) {
    return Field(p_BadgeID(n), 1);
}

// No platform achievement service on the desktop.
int c_MyApp::p_GC_Badges() {
    return 0;
}

// ================================================================ pop-up strip

namespace {

const int kStripWidth = 160;
const int kPopupSlots = 13;  // of the 15 queue slots, the last two are never shown
const int kPopupLastTick = 240;
const int kLastIcon = 63;  // the badge sheet has 64 icons

}  // namespace

// Each started slot (timer 1 or more) slides in at 16 pixels a frame, stays, slides out after
// its 230th tick and is freed after its 240th; slots stack upwards from the bottom edge.
int c_MyApp::p_ShowBadges() {
    p_ResetDraw();
    const int w = kStripWidth;
    for (int i = 0; i < kPopupSlots; ++i) {
        int t = m_BadgeQueue2[i];
        if (t < 1) continue;
        t += 1;
        m_BadgeQueue2[i] = t;
        int x = 16 * t - w;
        if (t > kPopupLastTick - w / 16) x = 16 * (kPopupLastTick - t) - w;
        if (x > 0) x = 0;
        if (t > kPopupLastTick) m_BadgeQueue2[i] = 0;

        float fx = static_cast<float>(x), y = jscrh - 34.0f * (i + 1);
        p_SetCol(0, 0, 80, 0.8f);
        p_Rect(fx, y, 160, 32);
        p_SetCol(255, 255, 255, 1.0f);
        int badge = m_BadgeQueue[i];
        p_Text(fx + 16, y + 4, p_BadgeName(badge), 0, 0);
        if (badge <= kLastIcon) {
            p_SetSize(0.5f);
            p_DrawImg(shell::kImgBadges, fx + w - 16, y + 16, static_cast<float>(badge));
            p_SetSize(1);
        }
    }
    return 0;
}

// ================================================================ badges box

int c_MyApp::p_BadgesBox() {
    const float w = jscrw, h = jscrh;
    p_SetSize(1);
    p_SetRot(0);
    m_Blend = 1;
    p_SetCol(255, 125, 0, 0.8f);
    p_Rect(w * 0.1f, -1, w * 0.8f, h + 2);
    p_SetCol(100, 0, 0, 0.8f);
    p_Rect(w * 0.12f, -1, w * 0.76f, h + 2);
    p_SetCol(255, 255, 255, 1.0f);

    if (shell::AnyPad(this, shell::kDown)) m_BadgeTarget -= 16;
    if (shell::AnyPad(this, shell::kUp)) m_BadgeTarget += 16;
    if (m_BadgeTarget > 0) m_BadgeTarget = 0;
    // Dragging downwards moves the list up; the limit above applies from the next frame.
    if (m_MouseWasDown > 0 && m_MouseX > w * 0.12f) {
        float d = static_cast<float>(m_MousePrevY - m_MouseY);
        m_BadgeTarget -= 1.5f * d;
    }

    m_BadgeScroll += (m_BadgeTarget - m_BadgeScroll) / 6.0f;
    if (m_BadgeScroll > m_BadgeTarget - 6 && m_BadgeScroll < m_BadgeTarget + 6) m_BadgeScroll = m_BadgeTarget;
    return 0;
}
