/*
 * Follows text from raw bytes to placed glyphs: decoding UTF-8, picking a font file, packing
 * glyphs into an atlas and laying coloured runs out in a box. The decoding and most of the font
 * search need no installed font, while the atlas and layout tests share a fixture that loads a
 * real one and skip without it. Layout checks take their measures from the atlas or from an
 * earlier layout rather than from fixed pixel positions, with y growing upwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/render/FontAtlas.h"
#include "app/render/FontLocator.h"
#include "app/render/TextLayout.h"
#include "app/render/Utf8.h"

namespace app {
namespace {

const std::string kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Bad input is replaced byte by byte: the two bytes of the truncated ideograph give two U+FFFD,
// not one. The literal "a\xFF" "b" is split because a hex escape would otherwise take the b as
// another digit.
TEST(Utf8, DecodesAndReplacesBadBytes) {
    struct Case {
        std::string in;
        std::u32string out;
    } cases[] = {
        {"ab", U"ab"},
        {"加油", U"加油"},
        {"\xC3\xA9", U"é"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xFF" "b", U"a\uFFFDb"},
        {"\xE5\x8A", U"\uFFFD\uFFFD"},  // cut short at the end
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
}

TEST(FontLocator, ExplicitSettingMustExistAndNoneFoundIsOneLine) {
    std::string error;
    // A usable known path is offered here, yet a named file that is missing must give an empty
    // result instead of falling back, and the error must say which setting to correct.
    EXPECT_EQ(FontLocator::Find("/nowhere/font.ttf", nullptr, {kFont}, error), "");
    EXPECT_NE(error.find("/nowhere/font.ttf"), std::string::npos);
    EXPECT_NE(error.find("--font"), std::string::npos);

    error.clear();
    EXPECT_EQ(FontLocator::Find("", "/nowhere/env.ttf", {kFont}, error), "");
    EXPECT_NE(error.find("FORECOURT_FONT"), std::string::npos);

    error.clear();
    // An empty environment value counts as unset, so the search goes on to the known paths and
    // reports that none exists.
    EXPECT_EQ(FontLocator::Find("", "", {"/nowhere/a.ttc", "/nowhere/b.ttc"}, error), "");
    EXPECT_NE(error.find("no CJK font found"), std::string::npos);
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST(FontLocator, FallsBackToTheFirstKnownPathThatExists) {
    if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "no wqy font installed";
    std::string error;
    EXPECT_EQ(FontLocator::Find("", nullptr, {"/nowhere/a.ttc", kFont}, error), kFont);
}

class FontAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "no wqy font installed";
        std::string error;
        ASSERT_TRUE(atlas.Load(kFont, error)) << error;
    }
    FontAtlas atlas;
};

TEST_F(FontAtlasTest, PacksOnlyWhatTextsUseAndGrowsWhenFull) {
    EXPECT_EQ(atlas.Find(U'加'), nullptr);
    const uint64_t v = atlas.version();
    EXPECT_TRUE(atlas.Require("加油站"));
    EXPECT_GT(atlas.version(), v);
    const Glyph* g = atlas.Find(U'加');
    ASSERT_NE(g, nullptr);
    EXPECT_GT(g->advance, FontAtlas::kBakeSize * 0.8f);  // CJK glyphs are about one em wide
    EXPECT_GT(g->u1, g->u0);
    // Both characters were packed by the first call, so their order makes no difference and the
    // result is false.
    EXPECT_FALSE(atlas.Require("站加"));  // nothing new: no repack

    // A few thousand ideographs do not fit the starting bitmap.
    const int start = atlas.size();
    std::u32string many;
    for (char32_t c = 0x4E00; c < 0x4E00 + 3000; ++c) many.push_back(c);
    EXPECT_TRUE(atlas.Require(many));
    EXPECT_GT(atlas.size(), start);
    for (char32_t c : {U'\u4E00', U'\u4E01', static_cast<char32_t>(0x4E00 + 2999), U'加'}) {
        const Glyph* q = atlas.Find(c);
        ASSERT_NE(q, nullptr);
        EXPECT_GT(q->u1, q->u0);
    }
}

TEST_F(FontAtlasTest, LayoutWrapsAlignsAndColoursRuns) {
    atlas.Require("开始加油今天的");
    const engine::Color red{1, 0, 0, 1}, white{1, 1, 1, 1};
    std::vector<engine::RichTextRun> runs = {{"开始", red}, {"加油今天的", white}};
    // Seven ideographs in a box three and a half wide: three lines.
    const float box = atlas.Find(U'开')->advance * (20.0f / FontAtlas::kBakeSize) * 3.5f;
    const std::vector<LaidGlyph> glyphs = LayoutText(atlas, runs, 20.0f, engine::TextAnchor::UpperLeft, {box, 100, true});
    ASSERT_EQ(glyphs.size(), 7u);
    std::vector<float> tops;
    for (const LaidGlyph& g : glyphs) {
        tops.push_back(g.y1);
        EXPECT_LE(g.x1, box + 0.5f);
        EXPECT_GE(g.x0, -0.5f);
        EXPECT_LE(g.y1, 100.5f);
    }
    std::sort(tops.begin(), tops.end());
    int rows = 1;
    // Glyphs of one line differ slightly in height, so only a gap above 10, half the font size,
    // counts as a new row.
    for (size_t i = 1; i < tops.size(); ++i) rows += tops[i] - tops[i - 1] > 10.0f;
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(glyphs[0].color.g, 0.0f);
    // Index 2 is the first glyph of the white run, so this pins the colour change to the run
    // boundary, not to a line break.
    EXPECT_EQ(glyphs[2].color.g, 1.0f);

    // Centred both ways in a wide box.
    const std::vector<LaidGlyph> centred = LayoutText(atlas, runs, 20.0f, engine::TextAnchor::MiddleCenter, {400, 100, true});
    float lo = 1e9f, hi = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const LaidGlyph& g : centred) {
        lo = std::min(lo, g.x0), hi = std::max(hi, g.x1);
        bottom = std::min(bottom, g.y0), top = std::max(top, g.y1);
    }
    EXPECT_NEAR((lo + hi) * 0.5f, 200.0f, 3.0f);
    EXPECT_NEAR((bottom + top) * 0.5f, 50.0f, 4.0f);
}

TEST_F(FontAtlasTest, LatinWrapsAtSpaces) {
    std::vector<engine::RichTextRun> runs = {{"fill up here", engine::Color::white}};
    const std::vector<LaidGlyph> whole = LayoutText(atlas, runs, 20.0f, engine::TextAnchor::UpperLeft, {});
    // Without a box limit the text stays on one line, and its right edge gives the natural width.
    // Five pixels less cannot hold the last word.
    const float width = whole.back().x1;
    // Room for all but the last word.
    const std::vector<LaidGlyph> glyphs = LayoutText(atlas, runs, 20.0f, engine::TextAnchor::UpperLeft, {width - 5, 100, true});
    // "fill up" / "here": the word moves down whole, the spaces are not drawn.
    ASSERT_EQ(glyphs.size(), 10u);
    float firstLineTop = glyphs[0].y1;
    int second = 0;
    for (const LaidGlyph& g : glyphs) second += g.y1 < firstLineTop - 10.0f ? 1 : 0;
    EXPECT_EQ(second, 4);
}

}  // namespace
}  // namespace app
