#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The language the UI is shown in. Game code and level data keep the original texts; the
// front end asks for the shown form as it draws, so a switch takes effect on the next frame
// and nothing the game compares or saves changes. Other languages come from
// <content folder>/lang/<code>.json (see TranslationTable); a text the table lacks is shown
// as it is.
class UiLanguage {
public:
    static constexpr std::string_view kOriginal = "zh";
    static constexpr std::string_view kStoreKey = "language";  // key-value store entry of the choice

    static const std::vector<std::string>& Codes();  // the original first
    static bool IsKnown(std::string_view code);

    // Shows `code` from now on. When its table cannot be read, the original texts stay and
    // `problem` says why in one line.
    static bool Use(const std::string& code, std::string& problem);
    // Use, and keep the choice in the key-value store.
    static bool Choose(const std::string& code, std::string& problem);
    // The stored choice; the original when there is none or it names no known language.
    static std::string Stored();

    static const std::string& current();
    static bool translating();  // a table is in use
    static std::string Shown(const std::string& original);
};

}  // namespace engine
