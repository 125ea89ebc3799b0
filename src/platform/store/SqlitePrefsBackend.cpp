#include "platform/store/SqlitePrefsBackend.h"

#include "platform/core/Debug.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Resets the statement however the caller leaves, so the next use starts
// clean and no read transaction stays open.
struct StatementReset {
    sqlite3_stmt* stmt;
    ~StatementReset() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

int BindKey(sqlite3_stmt* stmt, const std::string& key) {
    return sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error = sqlite3_errmsg(db);
    return false;
}

bool PrepareOne(sqlite3* db, const char* sql, sqlite3_stmt*& stmt, std::string& error) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) == SQLITE_OK) return true;
    error = sqlite3_errmsg(db);
    return false;
}

// quick_check answers "ok" or lists what is broken; an unreadable file
// fails the query itself with "file is not a database".
bool CheckIntegrity(sqlite3* db, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    if (!PrepareOne(db, "PRAGMA quick_check(1)", stmt, error)) return false;
    int rc = sqlite3_step(stmt);
    bool ok = false;
    if (rc == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string result = text ? text : "";
        ok = result == "ok";
        if (!ok) error = "database is damaged: " + result;
    } else {
        error = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    return ok;
}

} // namespace

std::unique_ptr<SqlitePrefsBackend> SqlitePrefsBackend::Open(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = "prefs: cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqlitePrefsBackend> backend(new SqlitePrefsBackend(db, path));
    std::string reason;
    if (!backend->Setup(reason)) {
        error = "prefs: cannot open " + path + ": " + reason;
        return nullptr;
    }
    error.clear();
    return backend;
}

SqlitePrefsBackend::SqlitePrefsBackend(sqlite3* db, std::string path) : db(db), path(std::move(path)) {}

SqlitePrefsBackend::~SqlitePrefsBackend() {
    for (sqlite3_stmt* stmt : {selectStmt, upsertStmt, deleteStmt, clearStmt}) sqlite3_finalize(stmt);
    if (sqlite3_close(db) != SQLITE_OK) {
        Debug::LogError("prefs: cannot close " + path + ": " + sqlite3_errmsg(db));
    }
}

bool SqlitePrefsBackend::Setup(std::string& error) {
    // SQLite quietly falls back to read-only when it can't write the file;
    // better to say so now than to drop every later write.
    if (sqlite3_db_readonly(db, "main") == 1) {
        error = "file is read-only";
        return false;
    }
    // Another copy of the game may hold the lock for a moment.
    sqlite3_busy_timeout(db, 2000);
    return Exec(db, "PRAGMA journal_mode=WAL", error) &&
           Exec(db, "PRAGMA synchronous=FULL", error) &&
           CheckIntegrity(db, error) &&
           Exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)", error) &&
           PrepareOne(db, "SELECT value FROM prefs WHERE key = ?1", selectStmt, error) &&
           PrepareOne(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", upsertStmt, error) &&
           PrepareOne(db, "DELETE FROM prefs WHERE key = ?1", deleteStmt, error) &&
           PrepareOne(db, "DELETE FROM prefs", clearStmt, error);
}

template <typename T, typename Read>
std::optional<T> SqlitePrefsBackend::Lookup(const std::string& key, Read read) {
    StatementReset reset{selectStmt};
    int rc = BindKey(selectStmt, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(selectStmt);
    if (rc == SQLITE_ROW) return read(selectStmt);
    if (rc != SQLITE_DONE) LogFailure(selectStmt, "read '" + key + "' from");
    return std::nullopt;
}

template <typename Bind>
bool SqlitePrefsBackend::Write(sqlite3_stmt* stmt, const std::string& key, Bind bind) {
    StatementReset reset{stmt};
    int rc = BindKey(stmt, key);
    if (rc == SQLITE_OK) rc = bind(stmt);
    return Step(stmt, rc, "write '" + key + "' to");
}

bool SqlitePrefsBackend::Step(sqlite3_stmt* stmt, int bindResult, const std::string& what) {
    int rc = bindResult == SQLITE_OK ? sqlite3_step(stmt) : bindResult;
    if (rc == SQLITE_DONE) return true;
    // The statement is its own transaction, so SQLite has already rolled
    // back whatever it half did.
    LogFailure(stmt, what);
    return false;
}

void SqlitePrefsBackend::LogFailure(sqlite3_stmt* stmt, const std::string& what) {
    std::string line = "prefs: cannot " + what + " " + path + ": " + sqlite3_errmsg(db);
    // Reset first: a log handler may come straight back into this backend.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    Debug::LogError(line);
}

std::optional<int> SqlitePrefsBackend::GetInt(const std::string& key) {
    return Lookup<int>(key, [](sqlite3_stmt* stmt) -> std::optional<int> {
        if (sqlite3_column_type(stmt, 0) != SQLITE_INTEGER) return std::nullopt;
        sqlite3_int64 v = sqlite3_column_int64(stmt, 0);
        // Only ints are written, but the file can be edited by hand.
        if (v < INT_MIN || v > INT_MAX) return std::nullopt;
        return static_cast<int>(v);
    });
}

std::optional<float> SqlitePrefsBackend::GetFloat(const std::string& key) {
    return Lookup<float>(key, [](sqlite3_stmt* stmt) -> std::optional<float> {
        switch (sqlite3_column_type(stmt, 0)) {
        case SQLITE_FLOAT: return static_cast<float>(sqlite3_column_double(stmt, 0));
        // SQLite stores a bound NaN as NULL; nothing else here writes NULL.
        case SQLITE_NULL: return std::numeric_limits<float>::quiet_NaN();
        default: return std::nullopt;
        }
    });
}

std::optional<std::string> SqlitePrefsBackend::GetString(const std::string& key) {
    return Lookup<std::string>(key, [](sqlite3_stmt* stmt) -> std::optional<std::string> {
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) return std::nullopt;
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    });
}

bool SqlitePrefsBackend::SetInt(const std::string& key, int value) {
    return Write(upsertStmt, key, [value](sqlite3_stmt* stmt) { return sqlite3_bind_int(stmt, 2, value); });
}

bool SqlitePrefsBackend::SetFloat(const std::string& key, float value) {
    return Write(upsertStmt, key, [value](sqlite3_stmt* stmt) { return sqlite3_bind_double(stmt, 2, value); });
}

bool SqlitePrefsBackend::SetString(const std::string& key, const std::string& value) {
    return Write(upsertStmt, key, [&value](sqlite3_stmt* stmt) {
        return sqlite3_bind_text(stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

bool SqlitePrefsBackend::HasKey(const std::string& key) {
    return Lookup<bool>(key, [](sqlite3_stmt*) -> std::optional<bool> { return true; }).has_value();
}

bool SqlitePrefsBackend::DeleteKey(const std::string& key) {
    return Write(deleteStmt, key, [](sqlite3_stmt*) { return SQLITE_OK; });
}

bool SqlitePrefsBackend::DeleteAll() {
    StatementReset reset{clearStmt};
    return Step(clearStmt, SQLITE_OK, "clear");
}

bool SqlitePrefsBackend::Save() { return true; }

} // namespace engine
