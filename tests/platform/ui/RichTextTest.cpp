/*
 * Checks the markup handling for labels: stripping tags, splitting text into styled runs,
 * converting colours to and from hex, and the switch on Text that shows the tags as written.
 */
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

TEST(RichTextTest, StripRemovesKnownTagsAndKeepsEverythingElse) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A tag that is not understood stays as plain text and opens nothing, so in the bad hex case
    // its closing tag stays as well.
    const Case cases[] = {
        {"交谈中:\n<color=#FFD700>01:30</color>", "交谈中:\n01:30"},
        {"<b>bold</b> <i>it</i> <size=20>big</size>", "bold it big"},
        {"<color=#FF000080>a<color=red>b</color>c</color>", "abc"},
        {"1 < 2 and <unknown>x</unknown>", "1 < 2 and <unknown>x</unknown>"},
        {"</color>stray close", "</color>stray close"},
        {"<color=#GG0000>bad hex</color>", "<color=#GG0000>bad hex</color>"},  // close has nothing open
        {"unclosed <color=#00FF00>tail", "unclosed tail"},
    };
    for (const Case& c : cases) EXPECT_EQ(RichText::Strip(c.in), c.out) << c.in;
}

TEST(RichTextTest, ParseGivesStyledRunsWithNesting) {
    auto runs = RichText::Parse("a<color=#FFD700>b<b>c</b></color>d", Color::white);
    // The two closing tags in a row produce no empty run between "c" and "d".
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_EQ(runs[0].color, Color::white);
    EXPECT_EQ(runs[1].text, "b");
    // The hex pair D7 is 215, hence 215 / 255 for green.
    EXPECT_EQ(runs[1].color, Color(1.0f, 215.0f / 255.0f, 0.0f));
    EXPECT_FALSE(runs[1].bold);
    EXPECT_EQ(runs[2].text, "c");
    EXPECT_TRUE(runs[2].bold);
    EXPECT_EQ(runs[2].color, runs[1].color);
    EXPECT_EQ(runs[3].color, Color::white);
}

// An opaque colour is written with six digits. Otherwise alpha is added as a fourth pair: 0.5 x
// 255 = 127.5 rounds up to 128, which is 80 in hex, and parsing that back yields the same text.
TEST(RichTextTest, ColorizeRoundTripsThroughParse) {
    EXPECT_EQ(RichText::Colorize("x", Color(1.0f, 215.0f / 255.0f, 0.0f)), "<color=#FFD700>x</color>");
    EXPECT_EQ(RichText::ToHex(Color(0, 0, 1, 0.5f)), "#0000FF80");
    Color c;
    ASSERT_TRUE(RichText::ParseColor("#0000FF80", c));
    EXPECT_EQ(RichText::ToHex(c), "#0000FF80");
}

TEST(RichTextTest, LabelShowsTagsOnlyWhenRichTextIsOff) {
    Text t;
    t.text = "<color=#FFFFFF>5</color>";
    EXPECT_EQ(t.displayedText(), "5");
    t.richText = false;
    EXPECT_EQ(t.displayedText(), t.text);
}

}  // namespace
