// font.h: the game's bitmap letters ("fonts/glyphic" and the framework's default font), also
// used to write labels into other pictures. Depends on canvas.h.
#pragma once

#include <string>
#include <vector>

#include "tools/datagen/canvas.h"

namespace datagen {

// Rows of one character's letter shape ('#' set), top row = top of the tallest letters;
// capitals are 7 rows, descenders reach rows 7 and 8. Empty for characters without a shape.
const std::vector<std::string>& GlyphRows(int ch);

// The per-letter advance correction the game's text applies (pen advance is 7 + this).
int GlyphAdvanceCorrection(int ch);

// Writes `text` with its top-left letter pixel at (x, y), letters in `ink`, each followed by
// a one-pixel shadow down-right when `shadow` has alpha. Returns the pen x after the text.
int DrawText(Canvas& c, int x, int y, const std::string& text, Rgba ink, Rgba shadow = kClear);
// Width in pixels DrawText covers for `text` (without the trailing shadow column).
int TextWidth(const std::string& text);

}  // namespace datagen
