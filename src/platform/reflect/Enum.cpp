/*
 * Turns the text of an enumerator list into name and value pairs, then looks them up in either
 * direction by a linear scan in declaration order, so the first match wins.
 */
#include "platform/reflect/Enum.h"

#include <cstdlib>

namespace engine {

namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
}  // namespace

EnumTable ParseEnumTable(std::string_view text) {
    EnumTable t;
    int next = 0;
    while (!text.empty()) {
        size_t comma = text.find(',');
        std::string_view item = Trim(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        // A trailing comma leaves an empty item, which must not use up a value.
        if (item.empty()) continue;
        size_t eq = item.find('=');
        std::string_view name = Trim(item.substr(0, eq));
        // Numbering carries on from the last explicit value: "A, B = 5, C" gives 0, 5 and 6.
        if (eq != std::string_view::npos) next = std::atoi(std::string(Trim(item.substr(eq + 1))).c_str());
        t.entries.emplace_back(std::string(name), next++);
    }
    return t;
}

// The result points into entries, so changing the table can invalidate it.
const std::string* EnumTable::NameOf(int value) const {
    for (auto& [n, v] : entries)
        if (v == value) return &n;
    return nullptr;
}

bool EnumTable::ValueOf(std::string_view name, int& value) const {
    for (auto& [n, v] : entries)
        if (n == name) { value = v; return true; }
    return false;
}

}  // namespace engine
