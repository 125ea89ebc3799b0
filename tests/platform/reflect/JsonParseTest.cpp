/*
 * Pins down how JSON text and the files holding it are read, and how failures are worded.
 * ParseJson fills a tree or a one-line problem with a position, and the library parser acts as the
 * reference for which texts pass and which tree they give, compared through SameTree. Nested
 * builds texts around the depth limit, for the parsing tests and for ReleaseJson, which must leave
 * a tree null. The last tests cover Quoted, which keeps messages on one line, and ReadRegularFile,
 * which refuses what is not a plain file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <random>
#include <string>

#include "../store/TempDir.h"
#include "platform/core/FileRead.h"
#include "platform/core/Quoted.h"
#include "platform/reflect/JsonParse.h"

using namespace engine;

namespace {

// The outer object counts as a level, so the text is depth + 1 levels deep. The prefix takes six
// characters, which puts bracket k in column 6 + k: with depth 512 the last opening bracket is
// level 513 at column 518. The tail goes after the array, still inside the object.
std::string Nested(int depth, const std::string& tail = "") {
    return "{\"a\": " + std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']') +
           tail + "}";
}

TEST(JsonParseTest, RefusesWhatWouldCrashWithOneLine) {
    struct Case {
        std::string label, text, problem;
    };
    // Lines and columns count from 1 and point at the start of the offending token: in "{} x" the
    // x is column 4. Both depth cases name column 518 because parsing stops at the first bracket
    // too many.
    const Case cases[] = {
        {"syntax", "{\"a\":\n  }", "invalid JSON at line 2, column 3"},
        {"empty", "", "invalid JSON at line 1, column 1"},
        {"trailing text", "{} x", "invalid JSON at line 1, column 4"},
        {"beyond a double", "{\"a\": [1, 1e309]}", "number out of range at line 1, column 11"},
        {"beyond a double, negative", "-1e400", "number out of range at line 1, column 1"},
        // 87,000 levels followed by another member used to overflow the stack.
        {"deep then a member", Nested(87000, ", \"b\": 1"), "nested deeper than 512 levels at line 1, column 518"},
        {"one past the limit", Nested(512), "nested deeper than 512 levels at line 1, column 518"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts as a number so that the null check below proves a failed parse overwrites the
        // output.
        Json out = 1;
        std::string problem;
        EXPECT_FALSE(ParseJson(c.text, out, problem));
        EXPECT_EQ(problem, c.problem);
        EXPECT_TRUE(out.is_null());
    }
}

TEST(JsonParseTest, ReadsUpToTheLimitAndBracketsInTexts) {
    Json out;
    std::string problem;
    // 511 brackets plus the object make exactly 512 levels, the deepest text accepted.
    EXPECT_TRUE(ParseJson(Nested(511), out, problem)) << problem;
    // Brackets inside a string must not count towards the depth, nor may the escaped quote end the
    // string early. The value is 2000 brackets, one quote and one brace: 2002 characters.
    const std::string brackets = "{\"a\": \"" + std::string(2000, '[') + "\\\"{\"}";
    ASSERT_TRUE(ParseJson(brackets, out, problem)) << problem;
    EXPECT_EQ(out["a"].get<std::string>().size(), 2002u);
    ASSERT_TRUE(ParseJson("{\"b\": 1, \"a\": [1.5e308, -2]}", out, problem));
    EXPECT_EQ(out.begin().key(), "b") << "member order is kept";
}

// The same kind, the same value (floats bit for bit) and the same member order.
bool SameTree(const Json& a, const Json& b) {
    // The library's == can call an integer and a float equal, so the kinds are compared first.
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case Json::value_t::object: {
            if (a.size() != b.size()) return false;
            for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
                if (i.key() != j.key() || !SameTree(i.value(), j.value())) return false;
            return true;
        }
        case Json::value_t::array:
            if (a.size() != b.size()) return false;
            for (size_t i = 0; i < a.size(); ++i)
                if (!SameTree(a[i], b[i])) return false;
            return true;
        case Json::value_t::number_float: {
            // Comparing bytes tells 0.0 from -0.0, which == would treat as equal.
            const double x = a.get<double>(), y = b.get<double>();
            return std::memcmp(&x, &y, sizeof x) == 0;
        }
        default: return a == b;
    }
}

// Well-formed and broken texts, many made by damaging a sample one byte at a time: whatever
// ParseJson accepts must be the library parser's own tree, and it refuses what that refuses.
TEST(JsonParseTest, AcceptsExactlyWhatTheLibraryParserAcceptsWithTheSameTree) {
    // Covers escapes, a surrogate pair, raw UTF-8, integers on both sides of the 64-bit limits and
    // a repeated key "a", which both parsers must resolve alike.
    const std::string sample =
        "{\"name\": \"Pump \\u00e9\\ud83d\\ude00\\n\\t\\\"\\\\/\\b\\f\\r\", \"tag\": \"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\",\n"
        " \"n\": [0, -0, 7, -12, 18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809,\n"
        "       1.5, -0.25e-3, 6E+2, 1e308, 2.2250738585072014e-308, 0.1000000000000000055511151231257827],\n"
        " \"o\": {\"a\": true, \"b\": false, \"c\": null, \"a\": {}, \"d\": [[], {}, [{\"x\": \"\"}]]}}";
    std::vector<std::string> texts = {sample, "0", " \"x\" ", "[1,]", "{\"a\":1,}", "01", "1.", ".5", "1e", "-", "+1", "\"\\x\"",
                                      "\"\\ud800\"", "\"\\udc00\"", "\"\\ud800\\u0041\"", "\"\xc0\xaf\"", "\"\xed\xa0\x80\"",
                                      "\"\xf4\x90\x80\x80\"", "\"\xe0\x80\x80\"", "\"\xf0\x80\x80\x80\"", "\"a\x01\"", "\xef\xbb\xbf{}", "[1e400]", "[-1e400]", "{\"a\" 1}", "nul", "[true false]"};
    // The damaged texts start from this sample, so it has to be well-formed itself.
    ASSERT_FALSE(Json::parse(sample, nullptr, false).is_discarded());
    std::mt19937 rng(7);
    const char pieces[] = "{}[]\",:\\u0123456789.eE+- \ntfnl\x80\xbf\xc3\xe2\xf0";
    for (int i = 0; i < 3000; ++i) {
        std::string t = sample;
        for (int edits = 1 + static_cast<int>(rng() % 3); edits > 0; --edits) {
            const size_t at = rng() % t.size();
            // The - 1 leaves out the array's terminating null character.
            const char c = pieces[rng() % (sizeof pieces - 1)];
            switch (rng() % 3) {
                case 0: t[at] = c; break;
                case 1: t.insert(t.begin() + static_cast<std::ptrdiff_t>(at), c); break;
                default: t.erase(at, 1); break;
            }
        }
        texts.push_back(t);
    }
    int accepted = 0;
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        // With exceptions off the library returns a discarded value for bad text, which serves as
        // its refusal.
        const Json expected = Json::parse(t, nullptr, false);
        Json out;
        std::string problem;
        const bool ok = ParseJson(t, out, problem);
        ASSERT_EQ(ok, !expected.is_discarded()) << problem;
        if (ok) {
            ++accepted;
            EXPECT_TRUE(SameTree(out, expected)) << out.dump();
        }
    }
    // Without enough accepted texts the tree comparison would hardly run and the test would prove
    // little.
    EXPECT_GT(accepted, 300) << "the damage should leave many texts well-formed";
}

// Parsed trees are freed leaves first; one built deeper than any parse leaves the rest to the
// library. Either way nothing is left (the sanitizer build sees leaks and double frees).
TEST(JsonParseTest, ReleasedTreesOfAnyDepthEndNull) {
    Json parsed;
    std::string problem;
    ASSERT_TRUE(ParseJson(Nested(511, ", \"b\": [{\"c\": \"a text longer than a short one\"}, [], {}]"), parsed, problem)) << problem;
    Json deep = Json::array();
    // Each pass moves the old tree into a new array, adding one level without copying or
    // recursing. The object beside it gives every level a second branch to free.
    for (int i = 0; i < 100000; ++i) deep = Json::array({std::move(deep), Json::object({{"k", "a text longer than a short one"}})});
    for (Json* tree : {&parsed, &deep}) {
        ReleaseJson(*tree);
        EXPECT_TRUE(tree->is_null());
    }
}

TEST(JsonParseTest, QuotedKeepsEveryMessageOnOneLine) {
    // The text with an embedded null is built with an explicit length of 9, since construction
    // from a plain literal would stop at the null.
    const std::pair<std::string, std::string> cases[] = {
        {"plain/path name.json", "plain/path name.json"},
        {"two\nlines", "two\\nlines"},
        {"cr\rlf\r\n", "cr\\rlf\\r\\n"},
        {std::string("nul\0bell\a", 9), "nul\\x00bell\\x07"},
        {"tab\there", "tab\\there"},
        {"Ümlaut ✓", "Ümlaut ✓"},
    };
    for (const auto& [in, want] : cases) {
        EXPECT_EQ(Quoted(in), want);
        // This holds only if existing backslashes pass through untouched, so a message may include
        // parts that were quoted earlier.
        EXPECT_EQ(Quoted(Quoted(in)), want) << "quoting twice changes nothing";
    }
}

TEST(FileReadTest, OnlyRegularFilesAreRead) {
    test::TempDir dir;
    std::string text, problem;
    ASSERT_TRUE(ReadRegularFile(dir.WriteFile("a.json", "{}"), text, problem)) << problem;
    EXPECT_EQ(text, "{}");
    const std::string fifo = dir.Path("pipe.json");
    // Opening a pipe for reading normally blocks until a writer appears, and /dev/zero never ends,
    // so a reader that did not check the file type first could hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, std::string> refused[] = {
        {dir.root, dir.root + " is not a regular file"},
        {fifo, fifo + " is not a regular file"},
        {"/dev/zero", "/dev/zero is not a regular file"},
        {dir.Path("none.json"), "cannot read " + dir.Path("none.json") + " (No such file or directory)"},
    };
    for (const auto& [path, want] : refused) {
        EXPECT_FALSE(ReadRegularFile(path, text, problem)) << path;
        EXPECT_EQ(problem, want);
    }
}

}  // namespace
