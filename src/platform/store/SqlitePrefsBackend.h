#pragma once

#include "platform/store/IPrefsBackend.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Prefs kept in one SQLite file, table prefs(key TEXT PRIMARY KEY, value).
// Every set or delete commits on its own with synchronous=FULL, so Save has
// nothing left to flush. Ints are stored as INTEGER, floats as REAL, strings
// as TEXT; a BLOB that holds well-formed UTF-8 reads as a string too. Write
// failures are reported through Debug::LogError.
class SqlitePrefsBackend final : public IPrefsBackend {
public:
    // How long a call waits for another program's lock on the file.
    static constexpr int DefaultBusyTimeoutMs = 3000;

    // Null and a one-line reason in error when the file can't be opened or
    // created, is read-only, isn't a sound database, or can't be written
    // within busyTimeoutMs because another program holds it. A damaged file
    // is refused before anything is written to it.
    static std::unique_ptr<SqlitePrefsBackend> Open(const std::string& path, std::string& error,
                                                    int busyTimeoutMs = DefaultBusyTimeoutMs);

    ~SqlitePrefsBackend() override;
    SqlitePrefsBackend(const SqlitePrefsBackend&) = delete;
    SqlitePrefsBackend& operator=(const SqlitePrefsBackend&) = delete;

    std::optional<int> GetInt(const std::string& key) override;
    std::optional<float> GetFloat(const std::string& key) override;
    std::optional<std::string> GetString(const std::string& key) override;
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

    const std::string& Path() const { return path; }

private:
    SqlitePrefsBackend(sqlite3* db, std::string path);

    bool Setup(int busyTimeoutMs, std::string& error);
    // Runs a one-off statement with text parameters, handing each row to row.
    template <typename Row>
    bool Run(const char* sql, std::initializer_list<std::string> params, const std::string& what, Row row);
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
    // Ints read since their last write: the game asks for some every frame, and only this
    // program writes the file while it runs (the data folder is locked).
    std::unordered_map<std::string, std::optional<int>> ints;
};

} // namespace engine
