/*
 * Forwards each call to the one installed backend, holding a lock for the whole call. WithBackend
 * is the way in for everything but SetBackend, and it creates a memory backend when none is
 * installed. Type mismatches and missing keys come back as nullopt, which the getters with a
 * default turn into that default.
 */
#include "platform/store/PlayerPrefs.h"

#include "platform/store/MemoryPrefsBackend.h"

#include <mutex>

namespace engine {

namespace {

// Recursive: a backend may log, and a log handler may read prefs.
std::recursive_mutex mutex;
// Null before first use and after SetBackend(nullptr). Read and replaced only with mutex held.
std::unique_ptr<IPrefsBackend> current;

// Runs fn on the installed backend under the lock, making the memory one
// on first use.
template <typename Fn>
auto WithBackend(Fn fn) {
    // Held until fn has returned, so another thread cannot swap the backend out in the middle of a
    // call.
    std::lock_guard lock(mutex);
    if (!current) current = std::make_unique<MemoryPrefsBackend>();
    return fn(*current);
}

} // namespace

void PlayerPrefs::SetBackend(std::unique_ptr<IPrefsBackend> backend) {
    // Declared outside the inner block so that it outlives the lock_guard.
    std::unique_ptr<IPrefsBackend> old;
    {
        std::lock_guard lock(mutex);
        old = std::move(current);
        current = std::move(backend);
    }
    // The old backend closes outside the lock; closing may log.
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    // The default is used only for nullopt; a stored 0 is returned as 0.
    return WithBackend([&](IPrefsBackend& b) { return b.GetInt(key).value_or(defaultValue); });
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    // The backend's success flag is dropped here, as in SetFloat, DeleteAll and Save; SetString,
    // CopyKey and DeleteKey pass theirs on.
    WithBackend([&](IPrefsBackend& b) { return b.SetInt(key, value); });
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return WithBackend([&](IPrefsBackend& b) { return b.GetFloat(key).value_or(defaultValue); });
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    WithBackend([&](IPrefsBackend& b) { return b.SetFloat(key, value); });
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return WithBackend([&](IPrefsBackend& b) { return b.GetString(key).value_or(defaultValue); });
}

std::optional<std::string> PlayerPrefs::FindString(const std::string& key) {
    // Keeps a missing key apart from a stored empty string, which GetString with its usual default
    // cannot do.
    return WithBackend([&](IPrefsBackend& b) { return b.GetString(key); });
}

bool PlayerPrefs::ReadString(const std::string& key, std::string& into) {
    // `into` is filled while the lock is held, so the caller must not share that string between
    // threads.
    return WithBackend([&](IPrefsBackend& b) { return b.ReadString(key, into); });
}

bool PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    return WithBackend([&](IPrefsBackend& b) { return b.SetString(key, value); });
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return WithBackend([&](IPrefsBackend& b) { return b.HasKey(key); });
}

bool PlayerPrefs::DeleteKey(const std::string& key) {
    return WithBackend([&](IPrefsBackend& b) { return b.DeleteKey(key); });
}

std::string PlayerPrefs::ValueType(const std::string& key) {
    return WithBackend([&](IPrefsBackend& b) { return b.ValueType(key); });
}

bool PlayerPrefs::CopyKey(const std::string& from, const std::string& to) {
    return WithBackend([&](IPrefsBackend& b) { return b.CopyKey(from, to); });
}

std::string PlayerPrefs::FindSameValue(const std::string& key, const std::string& prefix) {
    return WithBackend([&](IPrefsBackend& b) { return b.FindSameValue(key, prefix); });
}

void PlayerPrefs::DeleteAll() {
    WithBackend([](IPrefsBackend& b) { return b.DeleteAll(); });
}

void PlayerPrefs::Save() {
    WithBackend([](IPrefsBackend& b) { return b.Save(); });
}

} // namespace engine
