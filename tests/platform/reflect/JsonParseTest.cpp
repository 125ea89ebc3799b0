#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "../store/TempDir.h"
#include "platform/core/FileRead.h"
#include "platform/core/Quoted.h"
#include "platform/reflect/JsonParse.h"

using namespace engine;

namespace {

std::string Nested(int depth, const std::string& tail = "") {
    return "{\"a\": " + std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']') +
           tail + "}";
}

TEST(JsonParseTest, RefusesWhatWouldCrashWithOneLine) {
    struct Case {
        std::string label, text, problem;
    };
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
    EXPECT_TRUE(ParseJson(Nested(511), out, problem)) << problem;
    const std::string brackets = "{\"a\": \"" + std::string(2000, '[') + "\\\"{\"}";
    ASSERT_TRUE(ParseJson(brackets, out, problem)) << problem;
    EXPECT_EQ(out["a"].get<std::string>().size(), 2002u);
    ASSERT_TRUE(ParseJson("{\"b\": 1, \"a\": [1.5e308, -2]}", out, problem));
    EXPECT_EQ(out.begin().key(), "b") << "member order is kept";
}

TEST(JsonParseTest, QuotedKeepsEveryMessageOnOneLine) {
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
        EXPECT_EQ(Quoted(Quoted(in)), want) << "quoting twice changes nothing";
    }
}

TEST(FileReadTest, OnlyRegularFilesAreRead) {
    test::TempDir dir;
    std::string text, problem;
    ASSERT_TRUE(ReadRegularFile(dir.WriteFile("a.json", "{}"), text, problem)) << problem;
    EXPECT_EQ(text, "{}");
    const std::string fifo = dir.Path("pipe.json");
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
