/*
 * Walks the JSON under the scenes and prefabs folders, picks out string values that hold Chinese
 * ideographs, and checks that the English table can find each one. Lookups use the text as AsShown
 * returns it, with its placeholders already filled. The language file is read twice: once by
 * TranslationTable for the lookups, and once raw by a SAX handler that notes repeated keys.
 * Missing texts are gathered over the whole walk and reported in one failure, so a single run
 * lists them all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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
    // Writing the bound as i + 2 < size() avoids the unsigned wrap that size() - 2 would have on
    // an empty string; text under three bytes gives false.
    for (size_t i = 0; i + 2 < s.size(); ++i) {
        // Plain char may be signed, and 0xE4 would then compare as a negative number, so bytes are
        // widened through unsigned char.
        const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
        if (b(i) >= 0xE4 && b(i) <= 0xE9 && (b(i + 1) & 0xC0) == 0x80 && (b(i + 2) & 0xC0) == 0x80) return true;
    }
    return false;
}

// What a text of level data becomes on screen: its named placeholders ("{amount}") are
// filled with numbers.
std::string AsShown(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const size_t close = s[i] == '{' ? s.find('}', i) : std::string::npos;
        // Only a non-empty name made of letters is replaced: "{amount} L" becomes "7 L", while
        // "{}", "{0}" and a brace that is never closed are copied as they stand.
        if (close != std::string::npos && close > i + 1 &&
            std::all_of(s.begin() + i + 1, s.begin() + close, [](char c) { return std::isalpha(static_cast<unsigned char>(c)); })) {
            out += "7";
            // Stops on the closing brace; the loop's own ++i then steps past it.
            i = close;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Top-level keys that appear more than once: the reader keeps the last, which hides a merge slip.
struct DuplicateKeys : nlohmann::json_sax<engine::Json> {
    // Objects and arrays both count, so depth is 1 only directly inside the outermost container
    // and keys of nested objects are passed over.
    int depth = 0;
    std::set<std::string> seen, twice;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    // The comma changes the depth and still returns true; a handler that returns false stops the
    // parse.
    bool start_object(std::size_t) override { return ++depth, true; }
    bool end_object() override { return --depth, true; }
    bool start_array(std::size_t) override { return ++depth, true; }
    bool end_array() override { return --depth, true; }
    bool key(string_t& k) override {
        // insert().second is false when the key was already there. A key met three times is still
        // listed once, because twice is a set.
        if (depth == 1 && !seen.insert(k).second) twice.insert(k);
        return true;
    }
    // Returning false makes sax_parse fail, which the test's ASSERT_TRUE turns into a failure.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

// Every original text the shipped content shows has an English entry, and only one.
TEST(ShippedTranslationTest, TheEnglishTableCoversTheShippedTexts) {
    const std::filesystem::path assets = FORECOURT_ASSETS_DIR;
    engine::TranslationTable table;
    std::string problem;
    ASSERT_TRUE(engine::TranslationTable::Load((assets / "lang/en.json").string(), "lang/en.json", table, problem)) << problem;
    std::string raw;
    ASSERT_TRUE(engine::ReadRegularFile((assets / "lang/en.json").string(), raw, problem)) << problem;
    DuplicateKeys keys;
    ASSERT_TRUE(engine::Json::sax_parse(raw, &keys));
    for (const std::string& k : keys.twice) ADD_FAILURE() << "lang/en.json has '" << k << "' more than once";

    // Entries pair the text with its file name, so a text repeated within one file is listed once
    // but shows up again for a differently named file.
    std::set<std::string> missing;
    for (const char* folder : {"scenes", "prefabs"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::string text;
            engine::Json json;
            ASSERT_TRUE(engine::ReadRegularFile(entry.path().string(), text, problem) && engine::ParseJson(text, json, problem)) << problem;
            // An explicit stack replaces recursion. The pointers refer into json, so it must not
            // be changed while the walk runs.
            std::vector<const engine::Json*> todo{&json};
            while (!todo.empty()) {
                const engine::Json* j = todo.back();
                todo.pop_back();
                // Iterating a JSON object this way yields its values, so object keys are not
                // checked for translation.
                if (j->is_structured())
                    for (const auto& item : *j) todo.push_back(&item);
                else if (j->is_string() && HasHan(j->get<std::string>()) && !table.Find(AsShown(j->get<std::string>())))
                    missing.insert(j->get<std::string>() + " (" + entry.path().filename().string() + ")");
            }
        }
    }
    std::string list;
    for (const std::string& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "no entry in lang/en.json for:" << list;
}

}  // namespace
