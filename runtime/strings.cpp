// String operations: construction, number formatting, searching, slicing, splitting, joining,
// replacing, conversions and text file decoding; String slot helpers for arrays.
// Depends on: runtime/strings.h, the C standard library.
//
// Sections: representation | construction | comparison and search | building new text |
//           conversions | text file decoding | slot helpers
#include "runtime/strings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// ==================== representation

namespace {
// The one shared empty text. Constant-initialised, so strings made while other files' statics
// are built are safe; it starts with one count of its own and is never freed.
String::Rep empty_rep = {1, 0};
// Counts every heap Rep that alloc makes. The shared empty text never adds to it, so code that
// only copies or shares handles leaves the count unchanged.
long long rep_allocs;
}  // namespace

String::Rep* String::EmptyRep() {
    return &empty_rep;
}
long long String::AllocCount() {
    return rep_allocs;
}

String::Rep* String::Rep::alloc(int length) {
    // One malloc block holds the header and then `length` code units, which data() reaches just
    // past the header. The units are left uninitialised for the caller to fill, and a failed
    // allocation aborts instead of returning null.
    Rep* rep = static_cast<Rep*>(std::malloc(sizeof(Rep) + sizeof(Char) * length));
    if (!rep) std::abort();
    rep->refs = 1;
    rep->length = length;
    ++rep_allocs;
    return rep;
}

void String::Rep::release() {
    // The static empty Rep is never freed, even if its count reaches zero. Every other Rep is
    // freed by the release that drops its last reference.
    if (--refs == 0 && this != &empty_rep) std::free(this);
}

// ==================== construction

String::String() : rep_(&empty_rep) {
    // Every String holds one reference, including those on the empty Rep, so the destructor's
    // release stays balanced for all of them.
    rep_->retain();
}

namespace {
// A Rep of n narrow bytes. Bytes are unsigned: 0x80..0xFF stay U+0080..U+00FF (Latin-1),
// never 0xFF80..0xFFFF.
String::Rep* narrow_rep(const char* s, int n) {
    // Zero or negative lengths share the empty Rep with one more reference instead of allocating,
    // so empty results never raise AllocCount.
    if (n <= 0) {
        empty_rep.retain();
        return &empty_rep;
    }
    String::Rep* rep = String::Rep::alloc(n);
    Char* out = rep->data();
    // The unsigned char cast keeps a byte such as 0xE9 as unit 0xE9; a signed char would
    // sign-extend to 0xFFE9.
    for (int i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(s[i]);
    return rep;
}

String::Rep* int_rep(int n) {
    char buf[16];
    // snprintf returns the number of characters written. That is at most 11 for an int (as for
    // -2147483648), so the 16-byte buffer holds any value and len is the exact text length.
    int len = std::snprintf(buf, sizeof buf, "%i", n);
    return narrow_rep(buf, len);
}

// 17 significant digits of the widened value; ".0" marks whole numbers as reals.
String::Rep* float_rep(float f) {
    char buf[64];
    // The float is widened to double first, so 0.1f prints its exact binary value,
    // 0.10000000149011612.
    std::snprintf(buf, sizeof buf, "%.17lg", static_cast<double>(f));
    // Whole values such as 3.0f print as "3" and get ".0"; exponent forms such as "1e+20" already
    // read as reals and are left alone.
    if (!std::strchr(buf, '.') && !std::strchr(buf, 'e')) std::strcat(buf, ".0");
    return narrow_rep(buf, static_cast<int>(std::strlen(buf)));
}
}  // namespace

String::String(const char* s) : rep_(narrow_rep(s, s ? static_cast<int>(std::strlen(s)) : 0)) {}

String::String(const char* s, int n) : rep_(narrow_rep(s, n)) {}

String::String(const Char* p, int n) {
    if (n <= 0) {
        rep_ = &empty_rep;
        rep_->retain();
        return;
    }
    rep_ = Rep::alloc(n);
    // The units are copied as they are, with no conversion.
    std::memcpy(rep_->data(), p, sizeof(Char) * n);
}

String::String(const wchar_t* p, int n) : rep_(&empty_rep) {
    if (n <= 0) {
        rep_->retain();
        return;
    }
    rep_ = Rep::alloc(n);
    for (int i = 0; i < n; ++i) rep_->data()[i] = static_cast<Char>(p[i]);
}

String::String(int n) : rep_(int_rep(n)) {}

String::String(float f) : rep_(float_rep(f)) {}

String String::FromChar(int ch) {
    // Only the low 16 bits of ch survive: 0x10041 becomes unit 0x0041.
    Char c = static_cast<Char>(ch);
    return String(&c, 1);
}

String& String::operator=(const String& s) {
    // Retaining before releasing keeps self-assignment from freeing the Rep it keeps. With a count
    // of 1, releasing first would free it.
    s.rep_->retain();
    rep_->release();
    rep_ = s.rep_;
    return *this;
}

String& String::operator=(String&& s) noexcept {
    if (this != &s) {
        rep_->release();
        rep_ = s.rep_;
        // The moved-from String is left on the empty Rep with its own reference, so its later
        // destruction or reuse still has a Rep to release.
        s.rep_ = &empty_rep;
        empty_rep.retain();
    }
    return *this;
}

// ==================== comparison and search

bool String::operator==(const String& b) const {
    if (rep_ == b.rep_) return true;
    int n = Length();
    // memcmp only tests equality here; any ordering comes from Compare.
    return n == b.Length() && std::memcmp(Data(), b.Data(), sizeof(Char) * n) == 0;
}

// Returns the first differing units' difference, e.g. "ab" vs "ad" gives 'b'-'d' = -2. When one is
// a prefix of the other, the length difference decides, so "ab" vs "abc" gives -1. Units are
// unsigned 16-bit values promoted to int, so the subtraction cannot overflow.
int String::Compare(const String& b) const {
    int n = Length() < b.Length() ? Length() : b.Length();
    const Char* p = Data();
    const Char* q = b.Data();
    for (int i = 0; i < n; ++i)
        if (p[i] != q[i]) return p[i] - q[i];
    return Length() - b.Length();
}

namespace {
bool matches_at(const String& s, const String& sub, int i) {
    // Callers keep i + sub.Length() within s. A zero-byte memcmp reports a match, so an empty sub
    // matches at every position.
    return std::memcmp(s.Data() + i, sub.Data(), sizeof(Char) * sub.Length()) == 0;
}
}  // namespace

int String::Find(const String& sub, int start) const {
    // A start past the end makes the loop run zero times and gives -1. An empty sub is found at
    // start itself whenever start is at most Length().
    if (start < 0) start = 0;
    for (int i = start; i + sub.Length() <= Length(); ++i)
        if (matches_at(*this, sub, i)) return i;
    return -1;
}

int String::FindLast(const String& sub) const {
    // Scanning back from the last position where sub fits gives the rightmost match. If sub is
    // longer than the text, i starts negative and -1 comes back at once; an empty sub gives
    // Length().
    for (int i = Length() - sub.Length(); i >= 0; --i)
        if (matches_at(*this, sub, i)) return i;
    return -1;
}

bool String::StartsWith(const String& s) const {
    // The length test comes first, so matches_at never reads past the end.
    return s.Length() <= Length() && matches_at(*this, s, 0);
}

bool String::EndsWith(const String& s) const {
    return s.Length() <= Length() && matches_at(*this, s, Length() - s.Length());
}

// ==================== building new text

String String::operator+(const String& b) const {
    // When one side is empty the other is returned sharing its Rep, with no allocation.
    if (Length() == 0) return b;
    if (b.Length() == 0) return *this;
    Rep* rep = Rep::alloc(Length() + b.Length());
    std::memcpy(rep->data(), Data(), sizeof(Char) * Length());
    std::memcpy(rep->data() + Length(), b.Data(), sizeof(Char) * b.Length());
    return String(rep);
}

String& String::operator+=(const String& b) {
    // Builds a new Rep and assigns it. Other Strings that shared the old Rep keep it unchanged.
    return *this = *this + b;
}

String operator+(const char* a, const String& b) {
    return String(a) + b;
}

String String::Slice(int from, int to) const {
    int len = Length();
    // Negative indices count from the end, and both are clamped into 0..Length(). For "hello",
    // Slice(-3, -1) gives from 2, to 4, "ll"; Slice(1, 99) clamps to to 5, giving "ello".
    if (from < 0) {
        from += len;
        if (from < 0) from = 0;
    } else if (from > len) {
        from = len;
    }
    if (to < 0) {
        to += len;
        if (to < 0) to = 0;
    } else if (to > len) {
        to = len;
    }
    // Empty or reversed ranges give the empty text, and the full range returns this String's Rep
    // shared.
    if (to <= from) return String();
    if (from == 0 && to == len) return *this;
    return String(Data() + from, to - from);
}

Array<String> String::Split(const String& sep) const {
    // An empty separator gives one single-unit String per code unit, so empty text gives an empty
    // array.
    if (sep.Length() == 0) {
        Array<String> out(Length());
        for (int i = 0; i < Length(); ++i) out[i] = FromChar((*this)[i]);
        return out;
    }
    int count = 0;
    // Occurrences are counted without overlap, since each search resumes past the previous match.
    // "aaa" split on "aa" finds one occurrence and yields "" and "a".
    for (int i = Find(sep); i != -1; i = Find(sep, i + sep.Length())) ++count;
    // n occurrences always give n + 1 parts, empty ones at the ends included: "a,b," split on ","
    // gives "a", "b", "".
    Array<String> out(count + 1);
    if (count == 0) {
        out[0] = *this;
        return out;
    }
    int begin = 0;
    for (int k = 0; k < count; ++k) {
        // This repeats the counting loop's searches from the same positions, so each at here is
        // one counted occurrence and never -1.
        int at = Find(sep, begin);
        out[k] = Slice(begin, at);
        begin = at + sep.Length();
    }
    out[count] = Slice(begin);
    return out;
}

// The String itself is the separator: "," joining "a", "bc", "d" gives "a,bc,d".
String String::Join(Array<String> parts) const {
    int n = parts.Length();
    if (n == 0) return String();
    if (n == 1) return parts[0];
    // For that example total = 1*2 + 1 + 2 + 1 = 6, the length of "a,bc,d".
    int total = Length() * (n - 1);
    for (int i = 0; i < n; ++i) total += parts[i].Length();
    // An empty separator with all parts empty gives total 0, and the shared empty text is returned
    // instead of allocating.
    if (total == 0) return String();
    Rep* rep = Rep::alloc(total);
    Char* out = rep->data();
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            std::memcpy(out, Data(), sizeof(Char) * Length());
            out += Length();
        }
        std::memcpy(out, parts[i].Data(), sizeof(Char) * parts[i].Length());
        out += parts[i].Length();
    }
    return String(rep);
}

String String::Replace(const String& find, const String& repl) const {
    // An empty pattern matches nowhere: the text comes back unchanged.
    if (find.Length() == 0) return *this;
    int count = 0;
    for (int i = Find(find); i != -1; i = Find(find, i + find.Length())) ++count;
    if (count == 0) return *this;
    // Each occurrence changes the length by repl.Length() - find.Length(). Replacing "ab" with
    // "xyz" in "abcab" gives 5 + 2*1 = 7, "xyzcxyz".
    int total = Length() + count * (repl.Length() - find.Length());
    if (total == 0) return String();
    Rep* rep = Rep::alloc(total);
    Char* out = rep->data();
    int begin = 0;
    // Searching from begin, just past the previous match, repeats the counting loop exactly, so
    // the writes fill exactly total units.
    for (int at = Find(find); at != -1; at = Find(find, begin)) {
        std::memcpy(out, Data() + begin, sizeof(Char) * (at - begin));
        out += at - begin;
        std::memcpy(out, repl.Data(), sizeof(Char) * repl.Length());
        out += repl.Length();
        begin = at + find.Length();
    }
    std::memcpy(out, Data() + begin, sizeof(Char) * (Length() - begin));
    return String(rep);
}

// ==================== conversions

namespace {
// The first 63 units' low bytes, NUL-terminated, for the C number parsers.
void low_bytes63(const String& s, char* buf) {
    // Only 63 units fit the 64-byte buffer with its NUL, so longer text is cut. A unit above 0xFF
    // is read as whatever its low byte is.
    int n = s.Length() < 63 ? s.Length() : 63;
    for (int i = 0; i < n; ++i) buf[i] = static_cast<char>(s[i] & 0xff);
    buf[n] = 0;
}
}  // namespace

int String::ToInt() const {
    char buf[64];
    low_bytes63(*this, buf);
    // atoi reads a leading number and ignores the rest: " 42px" gives 42, and "px" gives 0.
    return std::atoi(buf);
}

float String::ToFloat() const {
    char buf[64];
    low_bytes63(*this, buf);
    return static_cast<float>(std::atof(buf));
}

std::string String::ToUtf8() const {
    std::string out;
    // One byte per unit is the least the result can need; units at 0x80 and above take more.
    out.reserve(Length());
    for (int i = 0; i < Length(); ++i) {
        unsigned c = (*this)[i];
        // Units below 0x80 take one byte, below 0x800 two, and the rest three: U+00E9 becomes C3
        // A9, U+20AC becomes E2 82 AC. Each unit is encoded on its own, so a surrogate pair
        // becomes two three-byte sequences.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            out += static_cast<char>(0xe0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

std::string String::ToNarrow() const {
    std::string out(Length(), '\0');
    // Each unit keeps only its low 8 bits, so text outside U+0000..U+00FF comes out changed.
    for (int i = 0; i < Length(); ++i) out[i] = static_cast<char>((*this)[i] & 0xff);
    return out;
}

// ==================== text file decoding

namespace {

// Decodes UTF-8 (one, two and three byte forms); false at the first byte that does not fit.
bool decode_utf8(const unsigned char* p, size_t n, std::vector<Char>& out) {
    size_t i = 0;
    while (i < n) {
        unsigned b0 = p[i];
        if (b0 < 0x80) {
            out.push_back(static_cast<Char>(b0));
            i += 1;
        } else if ((b0 & 0xe0) == 0xc0 && i + 1 < n && (p[i + 1] & 0xc0) == 0x80) {
            // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
            out.push_back(static_cast<Char>(((b0 & 0x1f) << 6) | (p[i + 1] & 0x3f)));
            i += 2;
        } else if ((b0 & 0xf0) == 0xe0 && i + 2 < n && (p[i + 1] & 0xc0) == 0x80 &&
                   (p[i + 2] & 0xc0) == 0x80) {
            // The shift puts b0's low four bits in the top nibble; its marker bits land above bit
            // 15 and the 16-bit cast drops them. E2 82 AC gives 0x2000 | 0x0080 | 0x2C = 0x20AC.
            out.push_back(static_cast<Char>((b0 << 12) | ((p[i + 1] & 0x3f) << 6) | (p[i + 2] & 0x3f)));
            i += 3;
        } else {
            // Any other lead byte (four-byte forms included), or a missing or wrong continuation
            // byte, stops decoding. Units already pushed stay in out for the caller to discard.
            return false;
        }
    }
    return true;
}

// UTF-8 when it decodes cleanly, otherwise one unit per byte.
String utf8_or_bytes(const unsigned char* p, size_t n) {
    std::vector<Char> units;
    units.reserve(n);
    // On failure the whole input is taken one unit per byte, not only the part that failed to
    // decode.
    if (!decode_utf8(p, n, units)) return String(reinterpret_cast<const char*>(p), static_cast<int>(n));
    return String(units.data(), static_cast<int>(units.size()));
}

String utf16(const unsigned char* p, size_t n, bool bigEndian) {
    // An odd final byte is dropped, since n / 2 rounds down.
    std::vector<Char> units(n / 2);
    for (size_t i = 0; i < units.size(); ++i) {
        unsigned hi = bigEndian ? p[2 * i] : p[2 * i + 1];
        unsigned lo = bigEndian ? p[2 * i + 1] : p[2 * i];
        units[i] = static_cast<Char>((hi << 8) | lo);
    }
    return String(units.data(), static_cast<int>(units.size()));
}

}  // namespace

String String::FromUtf8(const char* s) {
    // A null pointer counts as no bytes and gives the empty text.
    return FromUtf8(s, s ? std::strlen(s) : 0);
}

String String::FromUtf8(const char* s, size_t n) {
    return utf8_or_bytes(reinterpret_cast<const unsigned char*>(s), n);
}

String String::Load(FILE* f) {
    std::vector<unsigned char> bytes;
    unsigned char chunk[4096];
    for (;;) {
        // Reading stops at the first short chunk, which fread returns at end of file or on error.
        // A file that is an exact multiple of 4096 bytes needs one more read, which returns 0.
        size_t got = std::fread(chunk, 1, sizeof chunk, f);
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < sizeof chunk) break;
    }
    const unsigned char* p = bytes.data();
    size_t n = bytes.size();
    if (n == 0) return String();
    // A FE FF or FF FE byte order mark selects big- or little-endian UTF-16, and EF BB BF marks
    // UTF-8; each mark is dropped. Anything else is tried as UTF-8 and falls back to one unit per
    // byte.
    if (n >= 2 && p[0] == 0xfe && p[1] == 0xff) return utf16(p + 2, n - 2, true);
    if (n >= 2 && p[0] == 0xff && p[1] == 0xfe) return utf16(p + 2, n - 2, false);
    if (n >= 3 && p[0] == 0xef && p[1] == 0xbb && p[2] == 0xbf) return utf8_or_bytes(p + 3, n - 3);
    return utf8_or_bytes(p, n);
}

// ==================== slot helpers

void t_create(int n, String* p) {
    // Constructs Strings in raw storage, each on the shared empty Rep. The slots must not already
    // hold live Strings, because nothing in them is released.
    for (int i = 0; i < n; ++i) new (p + i) String();
}

void t_create(int n, String* p, const String* src) {
    // Each slot shares src[i]'s Rep with one more reference.
    for (int i = 0; i < n; ++i) new (p + i) String(src[i]);
}

void t_destroy(int n, String* p) {
    // Runs only the destructors; the storage itself stays with the caller.
    for (int i = 0; i < n; ++i) p[i].~String();
}
