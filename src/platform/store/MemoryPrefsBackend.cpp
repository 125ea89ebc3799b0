#include "platform/store/MemoryPrefsBackend.h"

namespace engine {

template <typename T>
std::optional<T> MemoryPrefsBackend::Get(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
}

std::optional<int> MemoryPrefsBackend::GetInt(const std::string& key) { return Get<int>(key); }
std::optional<float> MemoryPrefsBackend::GetFloat(const std::string& key) { return Get<float>(key); }
std::optional<std::string> MemoryPrefsBackend::GetString(const std::string& key) { return Get<std::string>(key); }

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

bool MemoryPrefsBackend::DeleteKey(const std::string& key) {
    values.erase(key);
    return true;
}

bool MemoryPrefsBackend::DeleteAll() {
    values.clear();
    return true;
}

bool MemoryPrefsBackend::Save() { return true; }

} // namespace engine
