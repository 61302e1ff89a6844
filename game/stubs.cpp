// Placeholder bodies for the screens that are still being written, so that the game links
// and runs from the start screen on. Whoever implements one of these methods deletes it here
// in the same commit. Depends on: game/myapp.h.
#include "game/myapp.h"

// ---------------------------------------------------------------- menus, options, pause, badges
int c_MyApp::p_Menu() {
    return 0;
}
int c_MyApp::p_OptionBox() {
    return 0;
}
int c_MyApp::p_FullscreenFlip() {
    return 0;
}
int c_MyApp::p_PauseMenu() {
    return 0;
}
int c_MyApp::p_OuyaQuit() {
    return 0;
}
String c_MyApp::p_BadgeID(int) {
    return String();
}
String c_MyApp::p_BadgeName(int) {
    return String();
}
String c_MyApp::p_BadgeDetail(int) {
    return String();
}
int c_MyApp::p_ShowBadges() {
    return 0;
}
int c_MyApp::p_BadgesBox() {
    return 0;
}
int c_MyApp::p_GC_Badges() {
    return 0;
}
