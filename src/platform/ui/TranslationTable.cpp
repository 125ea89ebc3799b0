#include "platform/ui/TranslationTable.h"

#include <algorithm>
#include <vector>

#include "platform/core/FileRead.h"
#include "platform/core/Quoted.h"
#include "platform/reflect/JsonParse.h"

namespace engine {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// `text` with each number replaced by its slot, "{0}", "{1}", ...; the numbers go to `numbers`.
// Rich-text tags are markup, not numbers: "<color=#FFD700>" stays as it is.
std::string WithSlots(const std::string& text, std::vector<std::string>& numbers) {
    std::string out;
    bool closes = true;  // false once no '>' is left, so a run of '<' costs no rescans
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<' && closes) {
            const size_t close = text.find('>', i);
            closes = close != std::string::npos;
            if (closes) {
                out.append(text, i, close + 1 - i);
                i = close + 1;
                continue;
            }
        }
        if (!IsDigit(text[i])) {
            out += text[i++];
            continue;
        }
        size_t end = i;
        while (end < text.size() &&
               (IsDigit(text[end]) || ((text[end] == '.' || text[end] == ',') && end + 1 < text.size() && IsDigit(text[end + 1]))))
            ++end;
        out += '{';
        out += std::to_string(numbers.size());
        out += '}';
        numbers.push_back(text.substr(i, end - i));
        i = end;
    }
    return out;
}

// Calls `slot(n, begin, end)` for each "{n}" in `text`; stops and returns false when it does.
template <class Fn>
bool ForEachSlot(const std::string& text, Fn slot) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        size_t end = i + 1;
        while (end < text.size() && IsDigit(text[end])) ++end;
        if (end == i + 1 || end >= text.size() || text[end] != '}' || end - i > 4) continue;
        if (!slot(std::stoi(text.substr(i + 1, end - i - 1)), i, end + 1)) return false;
        i = end;
    }
    return true;
}

bool IsNameChar(char c, bool first) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (!first && IsDigit(c));
}

// Calls `named(name, begin, end)` for each "{name}" in `text`.
template <class Fn>
void ForEachName(const std::string& text, Fn named) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{' || i + 1 >= text.size() || !IsNameChar(text[i + 1], true)) continue;
        size_t end = i + 1;
        while (end < text.size() && IsNameChar(text[end], false)) ++end;
        if (end >= text.size() || text[end] != '}') continue;
        named(text.substr(i + 1, end - i - 1), i, end + 1);
        i = end;
    }
}

// Level data writes the number it fills in by name ("为{amount}辆车加油"), so a key may too: each
// named placeholder becomes the next numbered slot, and the translation's same name follows
// it. False (with the unknown name) when the translation names one the key has not.
bool NumberNamedSlots(std::string& key, std::string& translation, std::string& unknown) {
    std::vector<std::string> names;
    std::string numbered;
    size_t copied = 0;
    ForEachName(key, [&](const std::string& name, size_t begin, size_t end) {
        numbered.append(key, copied, begin - copied);
        numbered += '{';
        numbered += std::to_string(names.size());
        numbered += '}';
        names.push_back(name);
        copied = end;
    });
    if (names.empty()) return true;
    numbered.append(key, copied, std::string::npos);
    std::string shown;
    copied = 0;
    bool known = true;
    ForEachName(translation, [&](const std::string& name, size_t begin, size_t end) {
        const auto at = std::find(names.begin(), names.end(), name);
        if (at == names.end()) {
            if (known) unknown = name;
            known = false;
            return;
        }
        shown.append(translation, copied, begin - copied);
        shown += '{';
        shown += std::to_string(at - names.begin());
        shown += '}';
        copied = end;
    });
    if (!known) return false;
    shown.append(translation, copied, std::string::npos);
    key = std::move(numbered);
    translation = std::move(shown);
    return true;
}

}  // namespace

bool TranslationTable::Parse(std::string_view text, const std::string& file, TranslationTable& out, std::string& problem) {
    out.texts_.clear();
    Json json;
    std::string why;
    if (!ParseJson(text, json, why)) {
        problem = Quoted(file) + ": " + why;
        return false;
    }
    if (!json.is_object()) {
        problem = Quoted(file) + ": expected an object of original texts and their translations";
        return false;
    }
    TranslationTable table;
    for (const auto& [original, value] : json.items()) {
        const std::string where = Quoted(file) + ": " + Quoted("'" + original + "'") + ": ";
        if (!value.is_string()) {
            problem = where + "expected a text, got " + std::string(value.type_name());
            return false;
        }
        std::string key = original, translation = value.get<std::string>(), name;
        if (!NumberNamedSlots(key, translation, name)) {
            problem = where + "the translation uses {" + Quoted(name) + "}, which the original has not";
            return false;
        }
        // Slots in the key must run 0, 1, 2, ... in the order the numbers of a text do.
        int slots = 0;
        if (!ForEachSlot(key, [&](int n, size_t, size_t) { return n == slots++; })) {
            problem = where + "slots must be numbered {0}, {1}, ... in order";
            return false;
        }
        int unknown = -1;
        if (!ForEachSlot(translation, [&](int n, size_t, size_t) { return n < slots || (unknown = n, false); })) {
            problem = where + "the translation uses {" + std::to_string(unknown) + "}, which the original has not";
            return false;
        }
        table.texts_[key] = translation;
    }
    out = std::move(table);
    return true;
}

bool TranslationTable::Load(const std::string& path, const std::string& file, TranslationTable& out, std::string& problem) {
    out.texts_.clear();
    std::string text;
    if (!ReadRegularFile(path, text, problem)) return false;
    return Parse(text, file, out, problem);
}

std::optional<std::string> TranslationTable::Find(const std::string& original) const {
    if (texts_.empty()) return std::nullopt;
    if (auto it = texts_.find(original); it != texts_.end()) return it->second;
    if (auto joined = FindParts(original)) return joined;
    return FindWithSlots(original);
}

std::optional<std::string> TranslationTable::FindParts(const std::string& original) const {
    // Labels built as "kind · detail" translate part by part.
    static const std::string kDot = " · ";
    if (original.find(kDot) == std::string::npos) return std::nullopt;
    std::string shown;
    bool any = false;
    for (size_t begin = 0;;) {
        const size_t end = original.find(kDot, begin);
        const std::string part = original.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        std::optional<std::string> found = part.empty() ? std::nullopt : Find(part);
        any = any || found.has_value();
        shown += found.value_or(part);
        if (end == std::string::npos) break;
        shown += kDot;
        begin = end + kDot.size();
    }
    return any ? std::optional<std::string>(shown) : std::nullopt;
}

std::optional<std::string> TranslationTable::FindWithSlots(const std::string& original) const {
    std::vector<std::string> numbers;
    const std::string key = WithSlots(original, numbers);
    if (numbers.empty()) return std::nullopt;
    auto it = texts_.find(key);
    if (it == texts_.end()) return std::nullopt;
    std::string shown;
    size_t copied = 0;
    const std::string& translation = it->second;
    ForEachSlot(translation, [&](int n, size_t begin, size_t end) {
        // A slot-like run inside a tag is no number of the text: it stays as written.
        if (static_cast<size_t>(n) >= numbers.size()) return true;
        shown.append(translation, copied, begin - copied);
        shown += numbers[static_cast<size_t>(n)];
        copied = end;
        return true;
    });
    shown.append(translation, copied, std::string::npos);
    return shown;
}

}  // namespace engine
