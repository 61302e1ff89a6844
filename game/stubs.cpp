// Placeholder bodies for the screens that are still being written, so that the game links
// and runs from the start screen on. Whoever implements one of these methods deletes it here
// in the same commit. Depends on: game/myapp.h.
#include "game/myapp.h"

// ---------------------------------------------------------------- room generation
int c_MyApp::p_LoadGame() {
    m_Mode = 10;
    return 0;
}
int c_MyApp::p_isAt(int, int) {
    return 0;
}
int c_MyApp::p_isAtB(int, int) {
    return 0;
}
int c_MyApp::p_isAtC(int, int) {
    return 0;
}
int c_MyApp::p_isSolid(int, int) {
    return 0;
}
int c_MyApp::p_isFloor(int, int) {
    return 0;
}
int c_MyApp::p_isSet(int, int, int, int) {
    return 0;
}
int c_MyApp::p_Rand(int lo, int) {
    return lo;
}

// ---------------------------------------------------------------- play loop
int c_MyApp::p_Game() {
    return 0;
}
int c_MyApp::p_InGame() {
    return 0;
}
int c_MyApp::p_Spin() {
    return 0;
}
int c_MyApp::p_Start() {
    return 0;
}
int c_MyApp::p_Plant() {
    return 0;
}
int c_MyApp::p_Gimme(int, float, float) {
    return 0;
}

// ---------------------------------------------------------------- particles and stars
int c_MyApp::p_ResetStars(int) {
    return 0;
}
int c_MyApp::p_DoStars(float, float) {
    return 0;
}
int c_MyApp::p_DoParticles() {
    return 0;
}

// ---------------------------------------------------------------- game over and scoring
String c_MyApp::p_Nth(int) {
    return String();
}
String c_MyApp::p_MyNth() {
    return String();
}
int c_MyApp::p_GameOver() {
    return 0;
}

// ---------------------------------------------------------------- saved record
int c_MyApp::p_Save() {
    return 0;
}
int c_MyApp::p_Load() {
    return 0;
}
int c_MyApp::p_LoadMenu() {
    return 0;
}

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
