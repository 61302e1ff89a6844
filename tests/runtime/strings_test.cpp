// Tests of String and Array<T>: number formatting, searching, slicing, splitting, joining,
// replacing, conversions, text file decoding, and the sharing that keeps these allocation-free.
// Depends on: runtime/strings.h, GoogleTest.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/strings.h"

namespace {

// Compares as UTF-8 std::string so gtest prints failing values as text.
std::string Narrow(const String& s) {
    return s.ToUtf8();
}

// Copies elements in index order. An empty array gives an empty vector, which the empty-split rows
// expect.
std::vector<std::string> Parts(const Array<String>& a) {
    std::vector<std::string> out;
    for (int i = 0; i < a.Length(); ++i) out.push_back(Narrow(a[i]));
    return out;
}

// Floats print the float's exact value to at most 17 significant digits, and whole values keep
// ".0". So 0.1f shows as 0.10000000149011612, and 1e-20f and 1e30f come out in exponent form.
TEST(StringFormat, NumbersTable) {
    struct Case {
        float value;
        const char* text;
    } floats[] = {
        {1.0f, "1.0"},
        {0.5f, "0.5"},
        {0.1f, "0.10000000149011612"},
        {100.0f, "100.0"},
        {-2.0f, "-2.0"},
        {3.0f, "3.0"},
        {-0.25f, "-0.25"},
        {640.0f, "640.0"},
        {1e-20f, "9.9999996826552254e-21"},
        {1e30f, "1.0000000150474662e+30"},
        {0.0f, "0.0"},
    };
    for (const Case& c : floats) EXPECT_EQ(Narrow(String(c.value)), c.text) << c.text;

    struct IntCase {
        int value;
        const char* text;
    } ints[] = {{7, "7"}, {-12, "-12"}, {0, "0"}, {-2147483647 - 1, "-2147483648"}};
    // The most negative int is written as -2147483647 - 1 because the literal 2147483648 does not
    // fit in int. It is the one value whose negation overflows.
    for (const IntCase& c : ints) EXPECT_EQ(Narrow(String(c.value)), c.text);
}

TEST(StringConvert, ToIntTable) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"12abc", 12}, {"  -5", -5}, {"x", 0}, {"", 0}, {"+42", 42}, {"0012", 12}};
    // Leading spaces and one sign are accepted, digits are read until the first non-digit, and
    // text with no leading digits gives 0. "0012" shows that leading zeros do not change the base.
    for (const Case& c : cases) EXPECT_EQ(String(c.text).ToInt(), c.value) << c.text;
}

// Narrow bytes become code units 0-255 one to one. So 0xE9 turns into unit 0xE9, which ToUtf8
// writes as two bytes, while ToNarrow returns the original two bytes.
TEST(StringConvert, NarrowBytesAreLatin1) {
    String s("\xe9\x41");
    ASSERT_EQ(s.Length(), 2);
    EXPECT_EQ(s[0], 0xE9);
    EXPECT_EQ(s.ToUtf8(),
              "\xc3\xa9"
              "A");
    EXPECT_EQ(s.ToNarrow(), "\xe9\x41");
    Char units[] = {0x41, 0x20AC, 0x7FF};
    EXPECT_EQ(String(units, 3).ToUtf8(), "A\xe2\x82\xac\xdf\xbf");
    EXPECT_TRUE(String(L"A\u20ac\u07ff", 3) == String(units, 3));
    // ToCString<char> keeps only each unit's low byte: 0x20AC becomes 0xAC and 0x7FF becomes 0xFF.
    EXPECT_STREQ(static_cast<const char*>(String(units, 3).ToCString<char>()), "A\xac\xff");
}

TEST(StringSearch, FindSliceTable) {
    String s("hello world");
    struct FindCase {
        const char* sub;
        int start, at;
    } finds[] = {{"o", 0, 4}, {"o", 5, 7},  {"o", -3, 4}, {"world", 0, 6}, {"worlds", 0, -1},
                 {"", 0, 0},  {"", 11, 11}, {"", 12, -1}, {"d", 10, 10},   {"h", 1, -1}};
    // A negative start counts as 0 ("o" from -3 finds 4). An empty needle matches at any start up
    // to Length() 11, and any start past that gives -1.
    for (const FindCase& c : finds) EXPECT_EQ(s.Find(c.sub, c.start), c.at) << c.sub << " from " << c.start;

    // Negative ends count from the end and both ends are clamped to 0..Length. For example, (3,
    // -3) becomes 3..8, giving "lo wo", while (-100, 2) becomes 0..2 and a start at or past the
    // end gives empty text.
    struct SliceCase {
        int from, to;
        const char* text;
    } slices[] = {{0, 5, "hello"}, {-5, 11, "world"}, {-100, 2, "he"}, {6, 100, "world"},
                  {5, 2, ""},      {3, -3, "lo wo"},  {20, 30, ""},    {11, 11, ""}};
    for (const SliceCase& c : slices)
        EXPECT_EQ(Narrow(s.Slice(c.from, c.to)), c.text) << c.from << ".." << c.to;
    // A slice that covers the whole string hands back the same rep without copying.
    EXPECT_EQ(s.Slice(-100, 100).GetRep(), s.GetRep());
    EXPECT_EQ(Narrow(s.Slice(6)), "world");
    EXPECT_TRUE(s.StartsWith("hell"));
    EXPECT_FALSE(s.StartsWith("hello world!"));
    EXPECT_TRUE(s.Contains("o w"));
}

TEST(StringBuild, SplitJoinReplaceTable) {
    // A trailing separator yields a trailing empty part, and an empty separator splits into single
    // units. Empty text gives no parts with an empty separator but one empty part otherwise.
    // Matches are taken left to right without overlap, so "aaa" on "aa" gives "" and "a".
    struct SplitCase {
        const char* text;
        const char* sep;
        std::vector<std::string> parts;
    } splits[] = {
        {"a|b|", "|", {"a", "b", ""}},
        {"abc", "", {"a", "b", "c"}},
        {"a,,b", ",", {"a", "", "b"}},
        {",a", ",", {"", "a"}},
        {"abc", ",", {"abc"}},
        {"", "", {}},
        {"", ",", {""}},
        {"a--b--c", "--", {"a", "b", "c"}},
        {"aaa", "aa", {"", "a"}},
    };
    for (const SplitCase& c : splits) EXPECT_EQ(Parts(String(c.text).Split(c.sep)), c.parts) << c.text;

    // Matches are replaced left to right without overlap ("aaaa" becomes "bb"). Inserted text is
    // not searched again, so "xax" becomes "xxaxx", and an empty find leaves the text unchanged.
    struct ReplaceCase {
        const char* text;
        const char* find;
        const char* repl;
        const char* out;
    } replaces[] = {
        {"a.b.c", ".", "--", "a--b--c"}, {"aaaa", "aa", "b", "bb"}, {"abc", "x", "y", "abc"},
        {"abc", "", "y", "abc"},         {"abab", "ab", "", ""},    {"xax", "x", "xx", "xxaxx"},
    };
    for (const ReplaceCase& c : replaces)
        EXPECT_EQ(Narrow(String(c.text).Replace(c.find, c.repl)), c.out) << c.text << "/" << c.find;

    // The separator goes only between elements, so an empty element still gets one on each side,
    // and an empty array joins to "".
    Array<String> three(3);
    three[0] = "a";
    three[1] = "";
    three[2] = "c";
    EXPECT_EQ(Narrow(String(", ").Join(three)), "a, , c");
    EXPECT_EQ(Narrow(String(",").Join(Array<String>())), "");
}

// Operations that need no new text hand back the operand itself.
TEST(StringBuild, SharingInsteadOfCopying) {
    String abc("abc");
    String empty;
    // refs counts the holders of a rep: "" + abc returns abc's rep, and keeping it in `sum` raises
    // the count by exactly one.
    int before = abc.GetRep()->refs;
    String sum = String("") + abc;
    EXPECT_EQ(sum.GetRep(), abc.GetRep());
    EXPECT_EQ(abc.GetRep()->refs, before + 1);
    EXPECT_EQ((abc + empty).GetRep(), abc.GetRep());
    EXPECT_EQ(abc.Split(",")[0].GetRep(), abc.GetRep());
    EXPECT_EQ(abc.Replace("x", "y").GetRep(), abc.GetRep());
    EXPECT_EQ(abc.Replace("", "y").GetRep(), abc.GetRep());
    Array<String> one(1);
    one[0] = abc;
    EXPECT_EQ(String(",").Join(one).GetRep(), abc.GetRep());

    // No allocation may happen here. The default, "" and null-with-zero-length constructors and a
    // slice with from > to all return the shared empty rep.
    long long allocs = String::AllocCount();
    String e1, e2("");
    String e3(static_cast<const Char*>(nullptr), 0);
    EXPECT_EQ(e1.GetRep(), String::EmptyRep());
    EXPECT_EQ(e2.GetRep(), String::EmptyRep());
    EXPECT_EQ(e3.GetRep(), String::EmptyRep());
    EXPECT_EQ(abc.Slice(2, 1).GetRep(), String::EmptyRep());
    EXPECT_EQ(String::AllocCount(), allocs);
    EXPECT_TRUE(String("ab") + String("c") == abc);
    EXPECT_TRUE(String("abd") != abc);
}

// A leading byte-order mark selects UTF-8 or one of the two UTF-16 byte orders and is dropped.
// Without a mark, two- and three-byte UTF-8 forms are decoded, and any other byte, including a
// cut-short or four-byte sequence, is kept as its own unit. An empty result must be the shared
// empty rep.
TEST(StringLoad, EncodingsTable) {
    struct Case {
        std::vector<unsigned char> bytes;
        std::vector<int> units;
    } cases[] = {
        {{0xEF, 0xBB, 0xBF, 0x68, 0x69}, {'h', 'i'}},
        {{0xFF, 0xFE, 0x68, 0x00, 0x69, 0x00}, {'h', 'i'}},
        {{0xFE, 0xFF, 0x00, 0x68, 0x00, 0x69}, {'h', 'i'}},
        {{0xFE, 0xFF, 0x00, 0x68, 0x00}, {'h'}},               // odd final byte ignored
        {{0xC3, 0xA9}, {0xE9}},                                // two-byte form
        {{0xE2, 0x82, 0xAC, 0x21}, {0x20AC, '!'}},             // three-byte form
        {{0xE9, 0x41}, {0xE9, 0x41}},                          // invalid: byte for byte
        {{0x41, 0xC3}, {0x41, 0xC3}},                          // cut short at the end
        {{0xF0, 0x9F, 0x98, 0x80}, {0xF0, 0x9F, 0x98, 0x80}},  // four-byte lead
        {{0xEF, 0xBB, 0xBF, 0x80, 0x41}, {0x80, 0x41}},        // fallback after the mark
        {{}, {}},
        {{0xEF, 0xBB, 0xBF}, {}},
    };
    for (const Case& c : cases) {
        FILE* f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        // An empty row writes nothing, leaving a zero-length file.
        if (!c.bytes.empty()) std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
        // Returns to the start so Load reads what was just written.
        std::rewind(f);
        String s = String::Load(f);
        std::fclose(f);
        std::vector<int> units;
        for (int i = 0; i < s.Length(); ++i) units.push_back(s[i]);
        // A failing row is named by its first byte, or -1 for the empty file.
        EXPECT_EQ(units, c.units) << "first byte " << (c.bytes.empty() ? -1 : c.bytes[0]);
        if (c.units.empty()) {
            EXPECT_EQ(s.GetRep(), String::EmptyRep());
        }
    }
}

// A long file crosses the 4096-byte read chunks without losing or doubling bytes.
TEST(StringLoad, ManyChunks) {
    // Each line is at least 7 bytes, so 3000 lines exceed 21000 bytes. The final two-byte sequence
    // also checks that decoding survives the last chunk.
    FILE* f = std::tmpfile();
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i) + "\n";
    text += "\xc3\xa9";
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    String s = String::Load(f);
    std::fclose(f);
    EXPECT_EQ(s.ToUtf8(), text);
}

// Elements start as zero, false or the empty string. Length 0, no length and a negative length
// such as -4 all give the same static empty rep.
TEST(ArrayBasics, ElementsStartEmptyAndEmptyArraysShare) {
    Array<int> ints(3);
    Array<float> floats(2);
    Array<bool> bools(2);
    Array<String> strings(2);
    EXPECT_EQ(ints.Length(), 3);
    EXPECT_EQ(ints[2], 0);
    EXPECT_EQ(floats[1], 0.0f);
    EXPECT_FALSE(bools[0]);
    EXPECT_EQ(strings[1].GetRep(), String::EmptyRep());
    EXPECT_EQ(Array<int>().GetRep(), Array<int>(0).GetRep());
    EXPECT_EQ(Array<int>(-4).GetRep(), Array<int>::EmptyRep());
    EXPECT_EQ(Array<String>().Length(), 0);
}

}  // namespace
