#pragma once

#include "platform/store/IPrefsBackend.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

// Small persistent settings, keyed by string. A missing key, or one that
// holds another type, reads as the default. Calls are serialised, so any
// thread may use it.
class PlayerPrefs {
public:
    // Takes ownership; null drops the current backend, and the next call
    // starts a fresh in-memory one.
    static void SetBackend(std::unique_ptr<IPrefsBackend> backend);

    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    // Null when key is missing or holds something that is not text.
    static std::optional<std::string> FindString(const std::string& key);
    // FindString into a string the caller keeps; false, and `into` untouched, when missing.
    static bool ReadString(const std::string& key, std::string& into);
    // False when the store could not take the write (it has logged why).
    static bool SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static bool DeleteKey(const std::string& key);
    // See IPrefsBackend.
    static std::string ValueType(const std::string& key);
    static bool CopyKey(const std::string& from, const std::string& to);
    static std::string FindSameValue(const std::string& key, const std::string& prefix);
    static void DeleteAll();
    // Writes are already durable when they return; kept for callers that
    // mark a save point.
    static void Save();
};

} // namespace engine
