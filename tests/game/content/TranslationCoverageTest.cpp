#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/core/FileRead.h"
#include "platform/reflect/JsonParse.h"
#include "platform/ui/TranslationTable.h"

namespace {

// CJK ideographs are three UTF-8 bytes led by 0xE4..0xE9.
bool HasHan(const std::string& s) {
    for (size_t i = 0; i + 2 < s.size(); ++i) {
        const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
        if (b(i) >= 0xE4 && b(i) <= 0xE9 && (b(i + 1) & 0xC0) == 0x80 && (b(i + 2) & 0xC0) == 0x80) return true;
    }
    return false;
}

// Every original text the shipped content shows has an English entry.
TEST(ShippedTranslationTest, TheEnglishTableCoversTheShippedTexts) {
    const std::filesystem::path assets = FORECOURT_ASSETS_DIR;
    engine::TranslationTable table;
    std::string problem;
    ASSERT_TRUE(engine::TranslationTable::Load((assets / "lang/en.json").string(), "lang/en.json", table, problem)) << problem;
    std::set<std::string> missing;
    for (const char* folder : {"scenes", "prefabs"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::string text;
            engine::Json json;
            ASSERT_TRUE(engine::ReadRegularFile(entry.path().string(), text, problem) && engine::ParseJson(text, json, problem)) << problem;
            std::vector<const engine::Json*> todo{&json};
            while (!todo.empty()) {
                const engine::Json* j = todo.back();
                todo.pop_back();
                if (j->is_structured())
                    for (const auto& item : *j) todo.push_back(&item);
                else if (j->is_string() && HasHan(j->get<std::string>()) && !table.Find(j->get<std::string>()))
                    missing.insert(j->get<std::string>() + " (" + entry.path().filename().string() + ")");
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << "no entry in lang/en.json for: " << ::testing::PrintToString(missing);
}

}  // namespace
