#pragma once

#include <optional>
#include <string>

namespace engine {

// Storage behind PlayerPrefs. Each key holds one value of one type; a get
// of the wrong type answers nullopt, same as a missing key.
class IPrefsBackend {
public:
    virtual ~IPrefsBackend() = default;

    virtual std::optional<int> GetInt(const std::string& key) = 0;
    virtual std::optional<float> GetFloat(const std::string& key) = 0;
    virtual std::optional<std::string> GetString(const std::string& key) = 0;
    // GetString into a string the caller keeps, so a read of the same key again and again
    // reuses its memory. False, and `into` untouched, when GetString would answer nullopt.
    virtual bool ReadString(const std::string& key, std::string& into) {
        std::optional<std::string> v = GetString(key);
        if (v) into = *v;
        return v.has_value();
    }

    // False when the write failed; what was stored before is kept.
    virtual bool SetInt(const std::string& key, int value) = 0;
    virtual bool SetFloat(const std::string& key, float value) = 0;
    virtual bool SetString(const std::string& key, const std::string& value) = 0;

    virtual bool HasKey(const std::string& key) = 0;
    // The storage class of key's value ("integer", "real", "text", "blob" or "null"); empty
    // when the key is missing.
    virtual std::string ValueType(const std::string& key) = 0;
    // Copies from's value to `to` exactly as stored, whatever its type. False when from is
    // missing or the write failed.
    virtual bool CopyKey(const std::string& from, const std::string& to) = 0;
    // Another key starting with prefix whose value equals key's in type and bytes; empty when
    // there is none.
    virtual std::string FindSameValue(const std::string& key, const std::string& prefix) = 0;
    virtual bool DeleteKey(const std::string& key) = 0;
    virtual bool DeleteAll() = 0;
    virtual bool Save() = 0;
};

} // namespace engine
