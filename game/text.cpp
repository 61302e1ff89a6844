// Bitmap text: p_Text queues one image command per glyph of the current font (frame = code
// - 32), with a fixed advance corrected per letter, line breaks written as the two characters
// backslash and n, and controller-button glyphs reached through the escape character 172.
// p_rstr right-justifies numbers for the score displays.
// Depends on: game/myapp.h (draw list, font metrics in m_ImgSize), game/ids.h (image slots,
// platforms), runtime (String).
//
// Sections: tables | measuring | drawing | number formatting
#include "game/myapp.h"

#include <cmath>

#include "game/ids.h"

// ================================================================ tables

namespace {

const int kEscape = 172;
const float kDegToRad = 0.0174532924f;

struct LetterCorrection {
    const char* letters;
    int correction;
};

// Added to the glyph advance, in font units.
const LetterCorrection kLetterCorrections[] = {
    {"wm", 2},
    {"WM", 1},
    {"ifl", -3},
    {"jskrztn", -1},
};

struct ButtonGlyph {
    char letter;
    int frame;
    int correction;
};

// The letter after the escape picks a controller button; the keyboard-key versions of the
// same glyphs sit 16 frames further on.
const ButtonGlyph kButtonGlyphs[] = {
    {'J', 96, 4},  {'K', 97, 4},  {'L', 98, 4},  {'I', 99, 4},  {'U', 100, 6}, {'O', 101, 6}, {'Q', 102, 4},
    {'E', 103, 4}, {'F', 104, 4}, {'W', 105, 4}, {'S', 106, 4}, {'A', 107, 4}, {'D', 108, 4},
};
const int kKeyboardGlyphOffset = 16;

int LetterCorrectionOf(int ch) {
    for (const LetterCorrection& row : kLetterCorrections) {
        for (const char* p = row.letters; *p; ++p) {
            if (*p == ch) return row.correction;
        }
    }
    return 0;
}

// Frame and advance correction of the button escape followed by `letter`.
void ButtonGlyphOf(int letter, int platform, int* frame, int* correction) {
    *frame = letter;
    *correction = 4;
    for (const ButtonGlyph& row : kButtonGlyphs) {
        if (row.letter == letter) {
            *frame = row.frame;
            *correction = row.correction;
            break;
        }
    }
    if (platform == ids::kPlatformKeyboard) *frame += kKeyboardGlyphOffset;
    *correction += LetterCorrectionOf(*frame + 32);
}

float SinDeg(float deg) {
    return static_cast<float>(std::sin(static_cast<double>(deg * kDegToRad)));
}
float CosDeg(float deg) {
    return static_cast<float>(std::cos(static_cast<double>(deg * kDegToRad)));
}

// The text is drawn as if it began with one space; position 0 is that space.
int CharAt(const String& text, int i) {
    return i == 0 ? ' ' : text[i - 1];
}

}  // namespace

// ================================================================ measuring and drawing

int c_MyApp::p_Text(float x, float y, String text, float alignX, float alignY) {
    int font = m_FontImg;
    if (font < 0 || font >= ids::kImageSlots) return 0;
    int n = text.Length() + 1;
    int advance = m_ImgSize[3 * font];
    int lineHeight = m_ImgSize[3 * font + 1];

    // Width of everything but the last character; line breaks are not taken into account and a
    // button glyph is measured narrower than it is drawn.
    int width = 0;
    for (int i = 0; i < n - 1; ++i) {
        int ch = CharAt(text, i);
        int c = LetterCorrectionOf(ch);
        if (ch == kEscape) {
            c = 2;
            ++i;
        }
        width = static_cast<int>(width + (advance + c) * m_SizeX);
    }

    float r = -m_Rot;
    float lineStep = lineHeight * m_SizeY;
    float px = x + SinDeg(r - 90) * width * 0.5f * alignX + SinDeg(r) * lineStep * (alignY - 1) * 0.5f;
    float py = y - CosDeg(r - 90) * width * 0.5f * alignX - CosDeg(r) * lineStep * (alignY - 1) * 0.5f;
    float cx = px, cy = py;
    float stepX = SinDeg(r + 90), stepY = -CosDeg(r + 90);
    float breakX = SinDeg(r + 180), breakY = -CosDeg(r + 180);
    int line = 0;

    for (int i = 0; i < n;) {
        int ch = CharAt(text, i);
        int glyph = ch - 32;
        int c = LetterCorrectionOf(ch);
        int used = 1;
        if (ch == kEscape) {
            if (i + 1 >= n) break;  // an escape with no letter after it ends the text
            ButtonGlyphOf(CharAt(text, i + 1), m_Platform, &glyph, &c);
            used = 2;
        } else if (ch == '\\' && i + 1 < n && CharAt(text, i + 1) == 'n') {
            ++line;
            float d = lineStep * line;
            cx = px + breakX * d;
            cy = py + breakY * d;
            i += 2;
            continue;
        }
        i += used;
        if (glyph >= 1 && glyph <= 127) p_DrawImg(font, cx, cy, static_cast<float>(glyph));
        if (ch == 0) continue;  // NUL neither draws nor moves
        float step = (advance + c) * m_SizeX;
        cx += stepX * step;
        cy += stepY * step;
    }
    return 0;
}

// ================================================================ number formatting

// The number right-justified in `width` characters, padded with copies of `pad`; a longer
// number keeps only its last `width` characters. Width 0 gives pad and number.
String c_MyApp::p_rstr(int value, int width, String pad) {
    String s = pad;
    for (int i = 0; i < width; ++i) s += pad;
    s += String(value);
    if (width <= 0 || s.Length() <= width) return s;
    return s.Slice(s.Length() - width);
}
