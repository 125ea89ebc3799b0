/*
 * Stores prefs in a single SQLite table, one row per key, with the value's storage class serving
 * as its type. Open makes the connection and Setup checks the file, creates the table and prepares
 * the statements that later calls reuse. Reads go through Lookup and writes through Write or Step,
 * while rarer queries are prepared on the spot by Run. GetInt also remembers its answers in ints,
 * so every method that changes a row must drop the entry for that key first.
 */
#include "platform/store/SqlitePrefsBackend.h"

#include "platform/core/Debug.h"
#include "platform/core/Utf8Check.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

namespace engine {

namespace {

// Resets the statement however the caller leaves, so the next use starts
// clean and no read transaction stays open.
struct StatementReset {
    sqlite3_stmt* stmt;
    // Bindings survive a reset, so they are cleared too; otherwise the last key and value would
    // stay in the statement.
    ~StatementReset() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

int BindKey(sqlite3_stmt* stmt, const std::string& key) {
    // The length is passed, so a key with a zero byte is bound whole. SQLITE_TRANSIENT makes
    // SQLite take its own copy.
    return sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// Errors stay one line: quick_check lists each problem on its own.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// SQLite says only "unable to open database file"; say which folder or file and why.
std::string PlaceProblem(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path file(path);
    // A bare file name such as "prefs.db" has no parent path and means the working directory.
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    if (!fs::exists(dir, ec)) return "the folder " + dir.string() + " does not exist";
    if (!fs::is_directory(dir, ec)) return dir.string() + " is not a folder";
    // SQLite creates its journal files beside the database, so the folder must be writable as well
    // as the file.
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        return "the folder " + dir.string() + " is not writable (" + std::strerror(errno) + ")";
    if (fs::exists(file, ec) && ::access(file.c_str(), R_OK | W_OK) != 0)
        return std::string("the file cannot be read and written (") + std::strerror(errno) + ")";
    return "";
}

std::string Explain(sqlite3* db, int rc, const std::string& path, int busyTimeoutMs) {
    // Extended codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT, 517, gives 517 &
    // 0xFF = 5, which is SQLITE_BUSY.
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "another program holds the file locked (waited " + std::to_string(busyTimeoutMs) + " ms)";
    case SQLITE_CANTOPEN:
        if (std::string why = PlaceProblem(path); !why.empty()) return why;
        break;
    default: break;
    }
    // Without a connection there is no stored message, so the general text for rc is used.
    return OneLine(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

} // namespace

std::unique_ptr<SqlitePrefsBackend> SqlitePrefsBackend::Open(const std::string& path, std::string& error, int busyTimeoutMs) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = "prefs: cannot open " + path + ": " + Explain(db, rc, path, busyTimeoutMs);
        // A failed open usually still hands back a handle, which has to be closed; closing null
        // does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // The backend owns db from here on, so a failed Setup closes it through the destructor.
    std::unique_ptr<SqlitePrefsBackend> backend(new SqlitePrefsBackend(db, path));
    std::string reason;
    if (!backend->Setup(busyTimeoutMs, reason)) {
        error = "prefs: cannot open " + path + ": " + reason;
        return nullptr;
    }
    error.clear();
    return backend;
}

SqlitePrefsBackend::SqlitePrefsBackend(sqlite3* db, std::string path) : db(db), path(std::move(path)) {}

SqlitePrefsBackend::~SqlitePrefsBackend() {
    // Statements go first, because sqlite3_close refuses while one is left. Finalizing null does
    // nothing, so this also works after a Setup that stopped halfway.
    for (sqlite3_stmt* stmt : {selectStmt, upsertStmt, deleteStmt, clearStmt}) sqlite3_finalize(stmt);
    if (sqlite3_close(db) != SQLITE_OK) {
        Debug::LogError("prefs: cannot close " + path + ": " + sqlite3_errmsg(db));
    }
}

// The steps run in order and stop at the first failure, with the reason in error. The table has to
// exist before the statements are prepared, since preparing against a missing table fails.
bool SqlitePrefsBackend::Setup(int busyTimeoutMs, std::string& error) {
    // SQLite quietly falls back to read-only when it can't write the file;
    // better to say so now than to drop every later write.
    if (sqlite3_db_readonly(db, "main") == 1) {
        error = "file is read-only";
        return false;
    }
    // Set before the first query, so that the check below already waits for a lock instead of
    // failing at once.
    sqlite3_busy_timeout(db, busyTimeoutMs);
    auto exec = [&](const char* sql) {
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) error = Explain(db, rc, path, busyTimeoutMs);
        return rc == SQLITE_OK;
    };
    // The persistent flag tells SQLite that these statements will be kept and used many times.
    auto prepare = [&](const char* sql, sqlite3_stmt*& stmt) {
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (rc != SQLITE_OK) error = Explain(db, rc, path, busyTimeoutMs);
        return rc == SQLITE_OK;
    };
    // quick_check answers "ok" or lists what is broken; an unreadable file
    // fails the query itself. It reads only, and comes before anything that
    // writes (the journal switch rewrites the header), so a damaged file is
    // refused as it was found.
    auto intact = [&] {
        sqlite3_stmt* stmt = nullptr;
        if (!prepare("PRAGMA quick_check(1)", stmt)) return false;
        int rc = sqlite3_step(stmt);
        bool ok = false;
        if (rc == SQLITE_ROW) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            // Copied before the finalize below, which frees the column text.
            std::string result = text ? text : "";
            ok = result == "ok";
            if (!ok) error = OneLine("database is damaged: " + result);
        } else {
            error = Explain(db, rc, path, busyTimeoutMs);
        }
        sqlite3_finalize(stmt);
        return ok;
    };
    // Taking the write lock once shows now, not at the first save, whether
    // another program keeps the file to itself.
    return intact() &&
           exec("PRAGMA journal_mode=WAL") &&
           exec("PRAGMA synchronous=FULL") &&
           exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)") &&
           exec("BEGIN IMMEDIATE") && exec("COMMIT") &&
           prepare("SELECT value FROM prefs WHERE key = ?1", selectStmt) &&
           prepare("INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", upsertStmt) &&
           prepare("DELETE FROM prefs WHERE key = ?1", deleteStmt) &&
           prepare("DELETE FROM prefs", clearStmt);
}

// Runs a statement once, handing each result row to row. It succeeds only when stepping ends in
// SQLITE_DONE, so a failure after some rows still answers false.
template <typename Row>
bool SqlitePrefsBackend::Run(const char* sql, std::initializer_list<std::string> params, const std::string& what, Row row) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        Debug::LogError("prefs: cannot " + what + " " + path + ": " + sqlite3_errmsg(db));
        return false;
    }
    int rc = SQLITE_OK;
    int index = 1;
    // Parameters are numbered from 1 in list order; after a failed bind the rest are skipped and
    // the statement is not run.
    for (const std::string& p : params)
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(stmt, index++, p.data(), static_cast<int>(p.size()), SQLITE_TRANSIENT);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
    const bool ok = rc == SQLITE_DONE;
    // Logged before the finalize, because LogFailure still resets this statement.
    if (!ok) LogFailure(stmt, what);
    sqlite3_finalize(stmt);
    return ok;
}

// Finds key's row and lets read turn it into a T. A missing row gives nullopt silently, while an
// error is logged and gives nullopt too.
template <typename T, typename Read>
std::optional<T> SqlitePrefsBackend::Lookup(const std::string& key, Read read) {
    StatementReset reset{selectStmt};
    int rc = BindKey(selectStmt, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(selectStmt);
    // The result is built before StatementReset runs, so read may use column pointers but must
    // copy what it keeps.
    if (rc == SQLITE_ROW) return read(selectStmt);
    if (rc != SQLITE_DONE) LogFailure(selectStmt, "read '" + key + "' from");
    return std::nullopt;
}

template <typename Bind>
bool SqlitePrefsBackend::Write(sqlite3_stmt* stmt, const std::string& key, Bind bind) {
    // Dropped before the write is tried, so whether it succeeds or fails the next GetInt looks in
    // the file again.
    ints.erase(key);
    StatementReset reset{stmt};
    int rc = BindKey(stmt, key);
    if (rc == SQLITE_OK) rc = bind(stmt);
    return Step(stmt, rc, "write '" + key + "' to");
}

bool SqlitePrefsBackend::Step(sqlite3_stmt* stmt, int bindResult, const std::string& what) {
    // A failed bind skips the step and is reported as the failure itself.
    int rc = bindResult == SQLITE_OK ? sqlite3_step(stmt) : bindResult;
    if (rc == SQLITE_DONE) return true;
    // The statement is its own transaction, so SQLite has already rolled
    // back whatever it half did.
    LogFailure(stmt, what);
    return false;
}

void SqlitePrefsBackend::LogFailure(sqlite3_stmt* stmt, const std::string& what) {
    // Built first, because sqlite3_errmsg describes the latest call on the connection and later
    // calls may change it.
    std::string line = "prefs: cannot " + what + " " + path + ": " + sqlite3_errmsg(db);
    // Reset first: a log handler may come straight back into this backend.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    Debug::LogError(line);
}

std::optional<int> SqlitePrefsBackend::GetInt(const std::string& key) {
    // The entry may hold nullopt, so a key known to have no int is answered without a query too.
    if (auto it = ints.find(key); it != ints.end()) return it->second;
    // The right side is evaluated before ints[key], so a log handler that comes back in during
    // Lookup cannot disturb the slot being assigned.
    return ints[key] = Lookup<int>(key, [](sqlite3_stmt* stmt) -> std::optional<int> {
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
        // SetFloat widened the value to double, so narrowing it gives back the same float.
        case SQLITE_FLOAT: return static_cast<float>(sqlite3_column_double(stmt, 0));
        // SQLite stores a bound NaN as NULL; nothing else here writes NULL.
        case SQLITE_NULL: return std::numeric_limits<float>::quiet_NaN();
        default: return std::nullopt;
        }
    });
}

std::optional<std::string> SqlitePrefsBackend::GetString(const std::string& key) {
    return Lookup<std::string>(key, [](sqlite3_stmt* stmt) -> std::optional<std::string> {
        const int type = sqlite3_column_type(stmt, 0);
        if (type != SQLITE_TEXT && type != SQLITE_BLOB) return std::nullopt;
        // Other tools store text as a BLOB; when it is well-formed UTF-8 it is the same text.
        auto bytes = static_cast<const char*>(type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(stmt, 0))
                                                                  : sqlite3_column_blob(stmt, 0));
        // SQLite gives a null pointer for an empty BLOB, which counts as empty text. The byte
        // count keeps zero bytes inside the value.
        std::string value = bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0))) : std::string();
        if (type == SQLITE_BLOB && !IsValidUtf8(value)) return std::nullopt;
        return value;
    });
}

bool SqlitePrefsBackend::ReadString(const std::string& key, std::string& into) {
    // The bool carries nothing; only whether Lookup answered matters.
    return Lookup<bool>(key, [&into](sqlite3_stmt* stmt) -> std::optional<bool> {
        const int type = sqlite3_column_type(stmt, 0);
        if (type != SQLITE_TEXT && type != SQLITE_BLOB) return std::nullopt;
        auto bytes = static_cast<const char*>(type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(stmt, 0))
                                                                  : sqlite3_column_blob(stmt, 0));
        // A view into SQLite's own memory, valid until the statement is reset.
        const std::string_view value = bytes ? std::string_view(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0))) : std::string_view();
        if (type == SQLITE_BLOB && !IsValidUtf8(value)) return std::nullopt;
        // Reached only after the type and UTF-8 checks, which is what leaves `into` untouched on a
        // refusal. Assigning reuses its capacity.
        into.assign(value);
        return true;
    }).has_value();
}

bool SqlitePrefsBackend::SetInt(const std::string& key, int value) {
    return Write(upsertStmt, key, [value](sqlite3_stmt* stmt) { return sqlite3_bind_int(stmt, 2, value); });
}

bool SqlitePrefsBackend::SetFloat(const std::string& key, float value) {
    // The value column has no declared type, so 2.0 stays a REAL. Stored as the integer 2, it
    // would read as missing in GetFloat.
    return Write(upsertStmt, key, [value](sqlite3_stmt* stmt) { return sqlite3_bind_double(stmt, 2, value); });
}

bool SqlitePrefsBackend::SetString(const std::string& key, const std::string& value) {
    return Write(upsertStmt, key, [&value](sqlite3_stmt* stmt) {
        return sqlite3_bind_text(stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

bool SqlitePrefsBackend::HasKey(const std::string& key) {
    // Any row counts, including one holding NULL, which is how a NaN is stored.
    return Lookup<bool>(key, [](sqlite3_stmt*) -> std::optional<bool> { return true; }).has_value();
}

std::string SqlitePrefsBackend::ValueType(const std::string& key) {
    std::string type;
    // With no row the callback does not run, and type stays empty.
    Run("SELECT typeof(value) FROM prefs WHERE key = ?1", {key}, "read '" + key + "' from", [&](sqlite3_stmt* stmt) {
        type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    });
    return type;
}

// When from is missing the SELECT yields no row, yet the statement still ends well. The count of
// changed rows tells the cases apart: 0 answers false, 1 true.
bool SqlitePrefsBackend::CopyKey(const std::string& from, const std::string& to) {
    ints.erase(to);
    // Copied inside SQLite, so the value keeps its storage class and bytes.
    return Run("INSERT OR REPLACE INTO prefs(key, value) SELECT ?2, value FROM prefs WHERE key = ?1", {from, to},
               "copy '" + from + "' in", [](sqlite3_stmt*) {}) &&
           sqlite3_changes(db) > 0;
}

std::string SqlitePrefsBackend::FindSameValue(const std::string& key, const std::string& prefix) {
    std::string found;
    // substr compares the prefix as plain text, where LIKE would treat "_" and "%" as wildcards.
    // The typeof test is needed because SQLite holds 1 and 1.0 equal, and IS lets two NULLs match.
    // Ordering by key makes the answer the first match.
    Run("SELECT b.key FROM prefs AS a JOIN prefs AS b ON b.key <> a.key AND substr(b.key, 1, length(?2)) = ?2 "
        "AND typeof(b.value) = typeof(a.value) AND b.value IS a.value WHERE a.key = ?1 ORDER BY b.key LIMIT 1",
        {key, prefix}, "search", [&](sqlite3_stmt* stmt) {
            found = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        });
    return found;
}

bool SqlitePrefsBackend::DeleteKey(const std::string& key) {
    // Nothing is bound beyond the key. Deleting a missing key also ends in SQLITE_DONE, so it
    // answers true.
    return Write(deleteStmt, key, [](sqlite3_stmt*) { return SQLITE_OK; });
}

bool SqlitePrefsBackend::DeleteAll() {
    // Every row goes, so every remembered int goes with them.
    ints.clear();
    StatementReset reset{clearStmt};
    return Step(clearStmt, SQLITE_OK, "clear");
}

// Each write commits by itself under synchronous=FULL, so nothing is left waiting here.
bool SqlitePrefsBackend::Save() { return true; }

} // namespace engine
