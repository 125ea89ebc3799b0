#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// Shown texts for the game's original UI texts, read from a JSON object
// {"original": "translation", ...}. Keys are the originals byte for byte. A key may hold slots
// {0}, {1}, ... numbered in the order they appear; each stands for one number of a shown text
// (digits, with inner "." or ","; not inside rich-text tags), so "关卡 {0}": "Level {0}" also
// covers "关卡 2". A
// translation may reorder or drop slots but not invent one. Named placeholders as level data
// writes them ("为{amount}辆车加油": "Fill up {amount} cars") count as the next slots. A text made of parts joined by
// " · " that has no entry of its own is translated part by part.
class TranslationTable {
public:
    // `file` names the table in messages. On failure `problem` is one line and `out` is empty.
    static bool Parse(std::string_view text, const std::string& file, TranslationTable& out, std::string& problem);
    static bool Load(const std::string& path, const std::string& file, TranslationTable& out, std::string& problem);

    // The translation of `original`, or nothing when the table has none.
    std::optional<std::string> Find(const std::string& original) const;
    size_t size() const { return texts_.size(); }
    bool empty() const { return texts_.empty(); }

private:
    std::optional<std::string> FindParts(const std::string& original) const;
    std::optional<std::string> FindWithSlots(const std::string& original) const;

    std::unordered_map<std::string, std::string> texts_;
};

}  // namespace engine
