// Badges: the table's names and details, a pop-up slot's path in and out, the slots that are
// never shown, the icon only for badges that have one, and the badges box's scrolling.
// Depends on: shell_fixture.h.
#include "shell_fixture.h"

namespace {

// Each pop-up frame resets the draw count and runs only p_ShowBadges, so the queries that follow
// see that one call's drawing alone.
class BadgesTest : public ShellTest {
   protected:
    // One pop-up frame on its own.
    void PopupFrame() {
        app->m_DrawCount = 0;
        app->p_ShowBadges();
    }
};

struct BadgeCase {
    int n;
    const char* name;
    const char* detail;
};

// Badge 0 has text, while 5, 255 and -1 give empty name and detail, so numbers outside the table,
// negative ones included, do not fail.
const BadgeCase kBadges[] = {
    {0, "Test Badge", "This is a Test Badge which has no purpose."},
    {5, "", ""},
    {255, "", ""},
    {-1, "", ""},
};

TEST_F(BadgesTest, NamesAndDetailsComeFromTheTable) {
    BootMenu();
    for (const BadgeCase& c : kBadges) {
        EXPECT_EQ(app->p_BadgeName(c.n).ToUtf8(), c.name) << c.n;
        EXPECT_EQ(app->p_BadgeDetail(c.n).ToUtf8(), c.detail) << c.n;
    }
    // p_BadgeID joins the name and detail with "|".
    EXPECT_EQ(app->p_BadgeID(0).ToUtf8(), "Test Badge|This is a Test Badge which has no purpose.");
}

struct PopupCase {
    int frame;  // calls since the slot was started at timer 1
    float x;
};

// The strip starts at -128, is in place at 0 by call 9 and stays through 229, then moves left,
// reaching -176 by call 240. Calls between these are not checked.
const PopupCase kPopupPath[] = {{1, -128}, {9, 0}, {10, 0}, {229, 0}, {230, -16}, {240, -176}};

TEST_F(BadgesTest, PopupSlidesInStaysAndSlidesOut) {
    BootMenu();
    // Slot 2 gets badge 0 with its timer at 1. For this slot the strip's y is 480 - 34 * 3 = 378,
    // and the icon sits 144 to the right of the strip.
    app->m_BadgeQueue[2] = 0;
    app->m_BadgeQueue2[2] = 1;
    size_t next = 0;
    for (int frame = 1; frame <= 240; ++frame) {
        PopupFrame();
        if (next < sizeof kPopupPath / sizeof kPopupPath[0] && kPopupPath[next].frame == frame) {
            std::vector<Cmd> strip = Rects(0, 0, 80);
            ASSERT_EQ(strip.size(), 1u) << frame;
            EXPECT_FLOAT_EQ(strip[0].x, kPopupPath[next].x) << frame;
            EXPECT_FLOAT_EQ(strip[0].y, 480 - 34 * 3) << frame;
            std::vector<Cmd> icon = Images(80, 0);
            ASSERT_EQ(icon.size(), 1u);
            EXPECT_FLOAT_EQ(icon[0].x, kPopupPath[next].x + 144);
            EXPECT_EQ(TextLines(255, 255, 255), std::vector<std::string>{"TestBadge"});
            ++next;
        }
    }
    // After 240 calls the slot's timer is back at 0, and the next call draws no strip.
    EXPECT_EQ(app->m_BadgeQueue2[2], 0);
    PopupFrame();
    EXPECT_TRUE(Rects(0, 0, 80).empty());
}

TEST_F(BadgesTest, LastTwoSlotsAndIconlessBadgesDrawNoIcon) {
    BootMenu();
    // Slots 13 and 14 are set but draw nothing, and their timers are left at 1.
    app->m_BadgeQueue2[13] = app->m_BadgeQueue2[14] = 1;
    PopupFrame();
    EXPECT_TRUE(Rects(0, 0, 80).empty());
    EXPECT_EQ(app->m_BadgeQueue2[13], 1);
    EXPECT_EQ(app->m_BadgeQueue2[14], 1);

    // Badge 64 gets a strip but no icon image.
    app->m_BadgeQueue[0] = 64;
    app->m_BadgeQueue2[0] = 1;
    PopupFrame();
    EXPECT_EQ(Rects(0, 0, 80).size(), 1u);
    EXPECT_TRUE(Images(80).empty());
}

TEST_F(BadgesTest, BoxScrollsDownButNeverAboveTheTop) {
    BootMenu();
    app->m_BadgesOpen = 1;
    Frames(1);
    EXPECT_EQ(Rects(255, 125, 0).size(), 1u);
    EXPECT_EQ(Rects(100, 0, 0).size(), 1u);
    // Holding up at the top leaves the target at 0. Three held frames of down move it to -48, and
    // 40 more frames let the scroll reach it.
    host->KeyDown(kKeyUp);
    Frames(3);
    host->KeyUp(kKeyUp);
    EXPECT_FLOAT_EQ(app->m_BadgeTarget, 0);
    host->KeyDown(kKeyDown);
    Frames(3);
    host->KeyUp(kKeyDown);
    EXPECT_FLOAT_EQ(app->m_BadgeTarget, -48);
    Frames(40);
    EXPECT_FLOAT_EQ(app->m_BadgeScroll, -48);
    // Escape closes the box and returns to menu mode.
    Press(kKeyEscape);  // back closes it
    EXPECT_EQ(app->m_BadgesOpen, 0);
    EXPECT_EQ(app->m_Mode, ids::kModeMenu);
}

}  // namespace
