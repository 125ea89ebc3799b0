/*
 * Checks UTF-8 validation and repair twice over: first against a table of exact expected repairs,
 * then on random bytes, where the JSON parser serves as a second judge of both the raw and the
 * repaired string.
 */
#include "platform/core/Utf8Check.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/reflect/Json.h"

namespace engine {
namespace {

// Quotes the bytes so they parse as one JSON string; with exceptions off, a failed parse returns a
// discarded value. The input must hold no quote, backslash or control character, which would
// change the verdict for reasons other than UTF-8.
bool JsonReaderAccepts(const std::string& bytes) {
    return !Json::parse("\"" + bytes + "\"", nullptr, false).is_discarded();
}

TEST(Utf8Check, RepairsEachIllFormedSequenceWithOneReplacement) {
    // The UTF-8 form of U+FFFD. A cut-off but possible prefix counts once, so E7 8E before A gives
    // one, while E0 80 AF gives three because 80 cannot follow E0.
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        const char* label;
        std::string in, out;
    };
    const Case cases[] = {
        {"plain and CJK", "Li \xE7\x8E\x8B \xF0\x9F\x9A\x97", "Li \xE7\x8E\x8B \xF0\x9F\x9A\x97"},
        {"stray continuation", "a\x80z", "a" + r + "z"},
        {"lone lead at the end", "ab\xC3", "ab" + r},
        {"truncated three-byte before ASCII", "\xE7\x8E" "A", r + "A"},
        {"overlong slash", "\xC0\xAF", r + r},
        {"overlong three-byte", "\xE0\x80\xAF", r + r + r},
        {"surrogate", "\xED\xA0\x80", r + r + r},
        {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"invalid lead bytes", "\xFE\xFF", r + r},
        {"nul stays", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RepairUtf8(c.in), c.out) << c.label;
        // Text is valid exactly when repair changes nothing, so the table needs no verdict column.
        EXPECT_EQ(IsValidUtf8(c.in), c.in == c.out) << c.label;
    }
}

// Whatever the check calls well-formed, the JSON reader must take, and the other way round;
// otherwise a repaired name could still make the profile unreadable.
TEST(Utf8Check, AgreesWithTheJsonReaderOnRandomBytes) {
    // Bytes at the edges of the ranges that decide well-formedness.
    const unsigned char edges[] = {0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF,
                                   0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};
    std::mt19937 rng(12);
    std::uniform_int_distribution<int> len(1, 6);
    std::uniform_int_distribution<size_t> pick(0, sizeof edges - 1);
    for (int i = 0; i < 20000; ++i) {
        std::string s;
        for (int n = len(rng); n > 0; --n) s += static_cast<char>(edges[pick(rng)]);
        ASSERT_EQ(IsValidUtf8(s), JsonReaderAccepts(s)) << testing::PrintToString(s);
        ASSERT_TRUE(JsonReaderAccepts(RepairUtf8(s))) << testing::PrintToString(s);
    }
}

}  // namespace
}  // namespace engine
