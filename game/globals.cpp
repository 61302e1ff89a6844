// Module globals of the game and their starting values (ko_game_Init, run by the host's
// koInit before the game object exists), the credit lines and the random generator.
// Depends on: runtime (String, Array, gc_add_roots), game/globals.h.
#include "game/globals.h"

float rawscrw = 640, rawscrh = 480;
float jscrw = 640, jscrh = 480;
float overscan = 0;

int isOuya = 0;
int HasMusicStream = 1;
int iCadeControls = 0;
int OnScreenControls = 0;
int AccelerometerControls = 0;
int DebugMode = 0;

int updateRate = 0;

Array<String> CreditText;

int ko_random_Seed = 1234;

// seed = seed * 1664525 + 1013904223 (mod 2^32); the draw is the top 24 bits as a fraction.
float ko_random_Rnd() {
    unsigned int s = static_cast<unsigned int>(ko_random_Seed);
    s = s * 1664525u + 1013904223u;
    ko_random_Seed = static_cast<int>(s);
    return static_cast<float>((s >> 8) / 16777216.0);
}

namespace {

// The scroller shows the lines in this order and wraps before the last one ("End"). Lines are
// short: the scroller sets them right of the test card's middle, and a line wider than about a
// dozen letters runs out of the card's window.
const char* const kCreditLines[50] = {
    "",
    "A Game by",
    "Sproutwork",
    "from scratch",
    "",
    "-=-=-",
    "",
    "Code by the",
    "Tumbletop",
    "project",
    "",
    "-=-=-",
    "",
    "Graphics",
    "",
    "Pictures by",
    "the project",
    "",
    "Glyphic font",
    "with small",
    "letters, by",
    "the project",
    "",
    "",
    "-=-=-",
    "",
    "Audio",
    "",
    "Sounds by",
    "the project",
    "The music,",
    "Zavezoviv,",
    "composed",
    "and played",
    "by the",
    "project.",
    "",
    "-=-=-",
    "",
    "Thanks to",
    "GLFW",
    "OpenGL",
    "OpenAL Soft",
    "stb",
    "Ogg Vorbis",
    "and to you",
    "who play!",
    "",
    "-=-=-",
    "End",
};

void MarkGameRoots() {
    gc_mark_q(CreditText);
}

}  // namespace

void ko_game_Init() {
    static bool rootsAdded = false;
    if (!rootsAdded) {
        gc_add_roots(MarkGameRoots);
        rootsAdded = true;
    }
    rawscrw = 640;
    rawscrh = 480;
    jscrw = 640;
    jscrh = 480;
    overscan = 0;
    isOuya = 0;
    HasMusicStream = 1;
    iCadeControls = 0;
    OnScreenControls = 0;
    AccelerometerControls = 0;
    DebugMode = 0;
    updateRate = 0;
    ko_random_Seed = 1234;
    Array<String> lines(50);
    for (int i = 0; i < 50; ++i) lines[i] = String(kCreditLines[i]);
    gc_assign(CreditText, lines);
}
