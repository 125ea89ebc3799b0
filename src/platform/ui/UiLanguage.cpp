/*
 * Holds the one language state the whole program shares: code, table and a cache of shown texts.
 * Use replaces all three together, and Shown answers from the cache first, then from the table.
 */
#include "platform/ui/UiLanguage.h"

#include <algorithm>
#include <unordered_map>

#include "platform/scene/Assets.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/TranslationTable.h"

namespace engine {

namespace {

struct State {
    std::string code{UiLanguage::kOriginal};
    TranslationTable table;
    // Every frame asks again for the same few hundred texts; numbers in them make new ones.
    std::unordered_map<std::string, std::string> shown;
};

State& S() {
    static State s;
    return s;
}

constexpr size_t kShownCacheLimit = 4096;

}  // namespace

const std::vector<std::string>& UiLanguage::Codes() {
    static const std::vector<std::string> codes{std::string(kOriginal), "en"};
    return codes;
}

bool UiLanguage::IsKnown(std::string_view code) {
    const auto& c = Codes();
    return std::find(c.begin(), c.end(), code) != c.end();
}

bool UiLanguage::Use(const std::string& code, std::string& problem) {
    State& s = S();
    s.shown.clear();
    s.table = TranslationTable{};
    // An unknown code falls back to the original, and the mismatch tested next reports it.
    s.code = IsKnown(code) ? code : std::string(kOriginal);
    if (s.code != code) {
        problem = "unknown language '" + code + "'";
        return false;
    }
    if (s.code == kOriginal) return true;
    const std::string file = "lang/" + code + ".json";
    // If loading fails the table is empty, so Shown returns originals although current() gives the
    // requested code.
    return TranslationTable::Load(Assets::root + "/" + file, file, s.table, problem);
}

bool UiLanguage::Choose(const std::string& code, std::string& problem) {
    // Stored before the table is read, so the choice is kept even when loading fails. An unknown
    // code is not stored.
    if (IsKnown(code)) PlayerPrefs::SetString(std::string(kStoreKey), code);
    return Use(code, problem);
}

std::string UiLanguage::Stored() {
    const std::string code = PlayerPrefs::GetString(std::string(kStoreKey), std::string(kOriginal));
    return IsKnown(code) ? code : std::string(kOriginal);
}

const std::string& UiLanguage::current() { return S().code; }

bool UiLanguage::translating() { return !S().table.empty(); }

std::string UiLanguage::Shown(const std::string& original) {
    State& s = S();
    if (s.table.empty() || original.empty()) return original;
    if (auto it = s.shown.find(original); it != s.shown.end()) return it->second;
    // Dropping the whole cache bounds its memory; entries are simply looked up again.
    if (s.shown.size() >= kShownCacheLimit) s.shown.clear();
    std::string text = s.table.Find(original).value_or(original);
    // Texts without a translation are cached too, which spares repeating the failed search.
    s.shown.emplace(original, text);
    return text;
}

}  // namespace engine
