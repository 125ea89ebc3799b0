/*
 * Declares a prefs store that lives in one map and is gone when the object is destroyed. The typed
 * getters share the Get template, and each key holds a single variant, so setting a key to another
 * type replaces the old value.
 */
#pragma once

#include "platform/store/IPrefsBackend.h"

#include <map>
#include <variant>

namespace engine {

// Process-lifetime store: the default when nothing else is installed, and
// the reference the persistent backend is tested against.
class MemoryPrefsBackend : public IPrefsBackend {
public:
    std::optional<int> GetInt(const std::string& key) override;
    std::optional<float> GetFloat(const std::string& key) override;
    std::optional<std::string> GetString(const std::string& key) override;
    // Overridden to copy straight from the map into the caller's string, without the temporary the
    // base version makes.
    bool ReadString(const std::string& key, std::string& into) override;

    bool SetInt(const std::string& key, int value) override;
    bool SetFloat(const std::string& key, float value) override;
    bool SetString(const std::string& key, const std::string& value) override;

    bool HasKey(const std::string& key) override;
    std::string ValueType(const std::string& key) override;
    bool CopyKey(const std::string& from, const std::string& to) override;
    std::string FindSameValue(const std::string& key, const std::string& prefix) override;
    bool DeleteKey(const std::string& key) override;
    bool DeleteAll() override;
    bool Save() override;

private:
    using Value = std::variant<int, float, std::string>;

    // Defined in the .cpp, so it can be instantiated only there.
    template <typename T>
    std::optional<T> Get(const std::string& key) const;

    // Must stay sorted: FindSameValue relies on keys with a common prefix being neighbours.
    std::map<std::string, Value, std::less<>> values;
};

} // namespace engine
