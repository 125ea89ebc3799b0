#pragma once

#include "platform/store/IPrefsBackend.h"

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Prefs kept in one SQLite file, table prefs(key TEXT PRIMARY KEY, value).
// Every set or delete commits on its own with synchronous=FULL, so Save has
// nothing left to flush. Ints are stored as INTEGER, floats as REAL, strings
// as TEXT. Write failures are reported through Debug::LogError.
class SqlitePrefsBackend final : public IPrefsBackend {
public:
    // Null and a one-line reason in error when the file can't be opened or
    // created, is read-only, or isn't a sound database.
    static std::unique_ptr<SqlitePrefsBackend> Open(const std::string& path, std::string& error);

    ~SqlitePrefsBackend() override;
    SqlitePrefsBackend(const SqlitePrefsBackend&) = delete;
    SqlitePrefsBackend& operator=(const SqlitePrefsBackend&) = delete;

    std::optional<int> GetInt(const std::string& key) override;
    std::optional<float> GetFloat(const std::string& key) override;
    std::optional<std::string> GetString(const std::string& key) override;

    bool SetInt(const std::string& key, int value) override;
    bool SetFloat(const std::string& key, float value) override;
    bool SetString(const std::string& key, const std::string& value) override;

    bool HasKey(const std::string& key) override;
    bool DeleteKey(const std::string& key) override;
    bool DeleteAll() override;
    bool Save() override;

    const std::string& Path() const { return path; }

private:
    SqlitePrefsBackend(sqlite3* db, std::string path);

    bool Setup(std::string& error);
    // Finds key's row and lets read turn its value into a T (or nullopt).
    template <typename T, typename Read>
    std::optional<T> Lookup(const std::string& key, Read read);
    // Binds key, then the rest via bind, and runs stmt once.
    template <typename Bind>
    bool Write(sqlite3_stmt* stmt, const std::string& key, Bind bind);
    // Steps a bound write to completion; logs and returns false on failure.
    bool Step(sqlite3_stmt* stmt, int bindResult, const std::string& what);
    void LogFailure(sqlite3_stmt* stmt, const std::string& what);

    sqlite3* db;
    std::string path;
    sqlite3_stmt* selectStmt = nullptr;
    sqlite3_stmt* upsertStmt = nullptr;
    sqlite3_stmt* deleteStmt = nullptr;
    sqlite3_stmt* clearStmt = nullptr;
};

} // namespace engine
