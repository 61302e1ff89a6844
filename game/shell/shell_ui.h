// Small drawing and input helpers shared by the menu, the options box, the pause panel, the
// badges and the credits: the options cog, "any joystick presses", the overlay test and the
// finger-inside-an-image test of the menus' buttons, and the overscan limit.
// Depends on: game/ids.h, game/myapp.h.
#pragma once

#include "game/ids.h"
#include "game/myapp.h"

namespace shell {

// Screen states, image slots, sounds, actions and settings slots are shared with play.
using namespace ids;

// The action is pressed on the keyboard, in the control slots or on any of the four joysticks
// (first stick included).
bool AnyPad(c_MyApp* app, int action);

// Credits, options or badges box open.
bool OverlayOpen(const c_MyApp* app);

// A finger lies strictly inside the image's frame as drawn at (x, y) with the current size
// (half the frame size x resolution inverse x size on each side) while the pointer is down.
bool TouchedImage(c_MyApp* app, int image, float x, float y);

// The options cog: three frames of the buttons sheet turning at their own speeds. The rotation
// is put back to 0 afterwards so that the text drawn next stays level.
void DrawCog(c_MyApp* app, float x, float y);

// The click effect at rate 1, volume 1, centre.
void Click(c_MyApp* app);

// Keeps the overscan setting within 1..96 and makes the drawn margin follow it (the options box
// and the pause panel both adjust it).
void LimitOverscan(c_MyApp* app);

}  // namespace shell
