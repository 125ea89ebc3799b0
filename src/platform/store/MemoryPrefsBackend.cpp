/*
 * Keeps prefs in a sorted map of variants, where the variant's alternative is the value's type.
 * Getters answer only when the asked type is the one held, and setters replace both value and
 * type. Nothing here can fail to write, so the setters and deletes answer true.
 */
#include "platform/store/MemoryPrefsBackend.h"

namespace engine {

template <typename T>
std::optional<T> MemoryPrefsBackend::Get(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    // get_if gives null for another type, so a key set to int 3 reads as missing through GetFloat.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
}

std::optional<int> MemoryPrefsBackend::GetInt(const std::string& key) { return Get<int>(key); }
std::optional<float> MemoryPrefsBackend::GetFloat(const std::string& key) { return Get<float>(key); }
std::optional<std::string> MemoryPrefsBackend::GetString(const std::string& key) { return Get<std::string>(key); }

bool MemoryPrefsBackend::ReadString(const std::string& key, std::string& into) {
    auto it = values.find(key);
    const std::string* v = it == values.end() ? nullptr : std::get_if<std::string>(&it->second);
    // Assigning into the caller's string lets it reuse its memory; on a miss it is not touched.
    if (v) into = *v;
    return v != nullptr;
}

bool MemoryPrefsBackend::SetInt(const std::string& key, int value) {
    values.insert_or_assign(key, value);
    return true;
}

bool MemoryPrefsBackend::SetFloat(const std::string& key, float value) {
    values.insert_or_assign(key, value);
    return true;
}

bool MemoryPrefsBackend::SetString(const std::string& key, const std::string& value) {
    values.insert_or_assign(key, value);
    return true;
}

bool MemoryPrefsBackend::HasKey(const std::string& key) { return values.count(key) != 0; }

std::string MemoryPrefsBackend::ValueType(const std::string& key) {
    auto it = values.find(key);
    if (it == values.end()) return "";
    // The order must match the alternatives of Value, because index() picks the name.
    static const char* const names[] = {"integer", "real", "text"};
    return names[it->second.index()];
}

bool MemoryPrefsBackend::CopyKey(const std::string& from, const std::string& to) {
    auto it = values.find(from);
    if (it == values.end()) return false;
    // A copy is moved into `to`, so from keeps its value.
    Value copy = it->second;
    values.insert_or_assign(to, std::move(copy));
    return true;
}

std::string MemoryPrefsBackend::FindSameValue(const std::string& key, const std::string& prefix) {
    auto it = values.find(key);
    if (it == values.end()) return "";
    // Sorted keys put all those with the prefix side by side, so the scan starts at lower_bound
    // and stops at the first without it. Variants of different types never compare equal: int 1
    // does not match float 1.0.
    for (auto other = values.lower_bound(prefix); other != values.end() && other->first.starts_with(prefix); ++other)
        if (other != it && other->second == it->second) return other->first;
    return "";
}

bool MemoryPrefsBackend::DeleteKey(const std::string& key) {
    // True even when the key was missing.
    values.erase(key);
    return true;
}

bool MemoryPrefsBackend::DeleteAll() {
    values.clear();
    return true;
}

bool MemoryPrefsBackend::Save() { return true; }

} // namespace engine
