// Test support for the shell screens: the real game booted on the windowless host (through the
// game tests' fixture), brought to the menu with its picture metrics in place, plus readers of
// the draw-command list (records, rectangles, and text lines put back together from glyphs).
// Depends on: tests/common/game_fixture.h, tests/common/draw_reader.h, game/myapp.h, GoogleTest.
#pragma once

#include <string>
#include <vector>

#include "tests/common/draw_reader.h"
#include "tests/common/game_fixture.h"
#include "tests/common/keys.h"

using draw_reader::Cmd;

class ShellTest : public GameTest {
   protected:
    // Boots on a device of w x h, runs the loader (no picture files: the slots stay empty but
    // their metrics are written) and lays out one frame; the game is left on the menu, slid in,
    // with the first item highlighted and at rest.
    void BootMenu(int w = 640, int h = 480);
    // Runs n updates (the frame dispatch) and one render (which lays out the virtual screen).
    void Frames(int n = 1);
    // Presses a key for one frame and releases it for one frame.
    void Press(int key);
    // Holds the mouse button at virtual (x, y) for a frame, or releases it for a frame.
    void PointerDown(float x, float y);
    void PointerUp();
    // Moves the held (or free) pointer to virtual (x, y) and runs a frame.
    void PointerMove(float x, float y);

    std::vector<Cmd> Commands() const;
    // Text lines drawn in the colour, each the glyphs of one line (spaces are not drawn), in
    // drawing order.
    std::vector<std::string> TextLines(float r, float g, float b) const;
    // Rectangles in the colour.
    std::vector<Cmd> Rects(float r, float g, float b) const;
    // Image commands of the slot (and frame, when not negative).
    std::vector<Cmd> Images(int image, int frame = -1) const;

    // Virtual to device coordinates (the menu tests use devices of scale 1).
    float scale = 1;
};
