/*
 * Checks the lookup of translated interface texts at two levels. The table tests parse JSON held
 * in strings and look texts up directly, covering numbered slots and texts joined by a dot. The
 * language tests write a real table file under a temporary asset root and go through UiLanguage,
 * which loads the table, remembers the choice in PlayerPrefs and falls back to the original text.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../store/TempDir.h"
#include "platform/scene/Assets.h"
#include "platform/store/MemoryPrefsBackend.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/TranslationTable.h"
#include "platform/ui/UiLanguage.h"

namespace engine {
namespace {

// Parses a table that is expected to be valid. A failure is recorded with the parser's message,
// but the calling test goes on with whatever t holds.
TranslationTable Table(const std::string& json) {
    TranslationTable t;
    std::string problem;
    EXPECT_TRUE(TranslationTable::Parse(json, "lang/en.json", t, problem)) << problem;
    return t;
}

TEST(TranslationTableTest, FindsWholeTextsNumberedSlotsAndDottedParts) {
    // This is a raw string, so \n reaches the parser as a JSON escape and becomes a real line
    // break in the key, matching the line breaks in the cases below.
    const TranslationTable t = Table(R"({"设置": "Settings", "关卡 {0}": "Level {0}", "回到\n关卡 {0}": "Back to\nLevel {0}",
        "{0}/{1} 桶": "{1} max, {0} barrels", "{0}<{1}>": "{1}", "为{amount}辆车加油": "Fill up {amount} cars", "合作时间\n<color=#FFD700>{0}:{1}</color>": "Ad running\n<color=#FFD700>{0}:{1}</color>", "获得{0}资金": "You got {0} cash", "广告": "Ad", "横幅广告": "Banner ad"})");
    struct Case {
        std::string original;
        std::optional<std::string> shown;
    };
    // nullopt means no translation was found. A slot takes one number, so "关卡 2 3" does not match
    // "关卡 {0}". In a dotted text the parts are looked up separately and unknown ones are kept, but
    // if no part is known, as in "banner · rv", the whole lookup fails.
    const Case cases[] = {
        {"设置", "Settings"},
        {"关卡 2", "Level 2"},
        {"关卡 12", "Level 12"},
        {"回到\n关卡 3", "Back to\nLevel 3"},
        {"3/4 桶", "4 max, 3 barrels"},        // slots reordered
        {"获得1,000.5资金", "You got 1,000.5 cash"},  // one number with its separators
        {"合作时间\n<color=#FFD700>04:59</color>", "Ad running\n<color=#FFD700>04:59</color>"},  // tags keep their digits
        {"横幅广告 · banner", "Banner ad · banner"},  // the known part only
        {"广告 · 横幅广告", "Ad · Banner ad"},
        {"3<{1}>", "{1}"},  // braces in a tag are no slot to fill
        {"为12辆车加油", "Fill up 12 cars"},  // named as level data writes it
        {"设置 ", std::nullopt},  // byte for byte
        {"关卡", std::nullopt},
        {"关卡 2 3", std::nullopt},
        {"banner · rv", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(t.Find(c.original), c.shown) << c.original;
}

TEST(TranslationTableTest, BrokenTablesAreRefusedWithOneLine) {
    struct Case {
        const char* json;
        const char* problem;
    };
    // Columns count bytes: each of the two Chinese characters takes three in UTF-8, so the closing
    // brace after the stray comma is at 23, where counting characters would give 19.
    const Case cases[] = {
        {R"({"设置": "Settings",})", "lang/en.json: invalid JSON at line 1, column 23"},
        {R"(["Settings"])", "lang/en.json: expected an object of original texts and their translations"},
        {R"({"设置": 7})", "lang/en.json: '设置': expected a text, got number"},
        {R"({"a\nb": null})", "lang/en.json: 'a\\nb': expected a text, got null"},
        {R"({"关卡 {1}": "Level {1}"})", "lang/en.json: '关卡 {1}': slots must be numbered {0}, {1}, ... in order"},
        {R"({"关卡 {0}": "Level {1}"})", "lang/en.json: '关卡 {0}': the translation uses {1}, which the original has not"},
        {R"({"为{amount}辆车": "{count} cars"})", "lang/en.json: '为{amount}辆车': the translation uses {count}, which the original has not"},
    };
    for (const Case& c : cases) {
        // The table starts with an entry so that the empty() check below proves a failed parse
        // clears it.
        TranslationTable t = Table(R"({"x": "y"})");
        std::string problem;
        EXPECT_FALSE(TranslationTable::Parse(c.json, "lang/en.json", t, problem)) << c.json;
        // Only the start of the message is compared, which leaves room for further detail after
        // it.
        EXPECT_EQ(problem.substr(0, std::string(c.problem).size()), c.problem) << c.json;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
        EXPECT_TRUE(t.empty()) << "a refused table keeps nothing";
    }
}

class UiLanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::SetBackend(std::make_unique<MemoryPrefsBackend>());
        savedRoot = Assets::root;
        Assets::root = tmp.root;
        std::filesystem::create_directories(tmp.Path("lang"));
    }
    // The language, the asset root and the preferences backend are static and outlive the test, so
    // each is put back here for the tests that follow.
    void TearDown() override {
        std::string ignored;
        UiLanguage::Use(std::string(UiLanguage::kOriginal), ignored);
        Assets::root = savedRoot;
        PlayerPrefs::SetBackend(nullptr);
    }
    test::TempDir tmp;
    std::string savedRoot;
};

TEST_F(UiLanguageTest, ChoosingEnglishShowsTheTableAndIsKept) {
    tmp.WriteFile("lang/en.json", R"({"设置": "Settings", "关卡 {0}": "Level {0}"})");
    // The preferences are new for each test, and with no choice stored the language is "zh".
    EXPECT_EQ(UiLanguage::Stored(), "zh");
    std::string problem;
    ASSERT_TRUE(UiLanguage::Choose("en", problem)) << problem;
    EXPECT_EQ(UiLanguage::Shown("设置"), "Settings");
    EXPECT_EQ(UiLanguage::Shown("关卡 2"), "Level 2");
    EXPECT_EQ(UiLanguage::Shown("关卡 3"), "Level 3") << "a cached text does not stand in for another";
    EXPECT_EQ(UiLanguage::Shown("没有"), "没有") << "a missing key shows the original";
    EXPECT_EQ(PlayerPrefs::GetString("language"), "en");
    EXPECT_EQ(UiLanguage::Stored(), "en");

    ASSERT_TRUE(UiLanguage::Choose("zh", problem));
    EXPECT_EQ(UiLanguage::Shown("设置"), "设置");
    EXPECT_EQ(UiLanguage::Stored(), "zh");

    // Writes the preference directly, bypassing Choose(), to put in a value that names no
    // language.
    PlayerPrefs::SetString("language", "xx");
    EXPECT_EQ(UiLanguage::Stored(), "zh") << "a stored value of no known language";
}

TEST_F(UiLanguageTest, ABrokenOrMissingTableLeavesTheOriginalTexts) {
    std::string problem;
    EXPECT_FALSE(UiLanguage::Use("en", problem));
    EXPECT_NE(problem.find("lang/en.json"), std::string::npos) << problem;
    EXPECT_EQ(UiLanguage::Shown("设置"), "设置");

    // The closing brace is missing, so the error lies one past the last of the 21 bytes.
    tmp.WriteFile("lang/en.json", R"({"设置": "Settings")");
    // Choose() stores the language even though loading its table fails, as the last check shows.
    EXPECT_FALSE(UiLanguage::Choose("en", problem));
    EXPECT_EQ(problem, "lang/en.json: invalid JSON at line 1, column 22");  // columns count bytes
    EXPECT_EQ(UiLanguage::Shown("设置"), "设置");
    EXPECT_FALSE(UiLanguage::translating());
    EXPECT_EQ(UiLanguage::Stored(), "en") << "the choice stays; a fixed table applies on the next start";
}

}  // namespace
}  // namespace engine
