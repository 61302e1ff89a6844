// Fuzz target: text file decoding (String::Load), the reader behind the state file and every
// text file the game loads. Each input is decoded and compared with an independent reading of
// the decoding rules (byte-order marks, one to three byte UTF-8, whole-file fallback to one
// unit per byte); then the text is written back the way the state file is written and must
// load again unchanged.
// Depends on: runtime (String), host/data.h (the state file's byte form), fuzz_input.h.
#include <vector>

#include "fuzz/fuzz_input.h"
#include "host/data.h"
#include "runtime/strings.h"

namespace {

bool IsContinuation(uint8_t b) {
    return (b & 0xC0) == 0x80;
}

// UTF-8 as the loader accepts it, or every byte as one unit when any sequence does not fit.
std::vector<Char> ReferenceUtf8(const uint8_t* p, size_t n) {
    std::vector<Char> units;
    for (size_t i = 0; i < n;) {
        uint8_t b = p[i];
        size_t need = b < 0x80 ? 1 : (b >= 0xC0 && b < 0xE0) ? 2 : (b >= 0xE0 && b < 0xF0) ? 3 : 0;
        bool fits = need != 0 && i + need <= n;
        for (size_t k = 1; fits && k < need; ++k) fits = IsContinuation(p[i + k]);
        if (!fits) return std::vector<Char>(p, p + n);
        if (need == 1) units.push_back(b);
        if (need == 2) units.push_back(Char(((b & 0x1F) << 6) | (p[i + 1] & 0x3F)));
        if (need == 3) units.push_back(Char((b << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F)));
        i += need;
    }
    return units;
}

std::vector<Char> ReferenceDecode(const uint8_t* p, size_t n) {
    if (n >= 2 && (p[0] == 0xFE || p[0] == 0xFF) && p[1] == (p[0] ^ 0x01)) {
        bool big = p[0] == 0xFE;
        std::vector<Char> units;
        for (size_t i = 2; i + 1 < n; i += 2)
            units.push_back(big ? Char(p[i] << 8 | p[i + 1]) : Char(p[i + 1] << 8 | p[i]));
        return units;
    }
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) return ReferenceUtf8(p + 3, n - 3);
    return ReferenceUtf8(p, n);
}

bool Same(const String& s, const std::vector<Char>& units) {
    if (s.Length() != static_cast<int>(units.size())) return false;
    for (int i = 0; i < s.Length(); ++i) {
        if (s[i] != units[i]) return false;
    }
    return true;
}

String LoadBytes(const uint8_t* data, size_t size) {
    FILE* f = OpenBytes(data, size);
    if (!f) return String();
    String text = String::Load(f);
    fclose(f);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    String text = LoadBytes(data, size);
    FUZZ_CHECK(Same(text, ReferenceDecode(data, size)));

    // Saved as the state file is saved, the text comes back the same, except that a leading
    // U+FEFF is written as a UTF-8 mark and so read back as one.
    std::string saved = ko_host_EncodeStateText(text);
    String again = LoadBytes(reinterpret_cast<const uint8_t*>(saved.data()), saved.size());
    String expected = (text.Length() > 0 && text[0] == 0xFEFF) ? text.Slice(1) : text;
    FUZZ_CHECK(again == expected);
    return 0;
}
