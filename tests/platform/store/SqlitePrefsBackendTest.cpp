/*
 * Checks the SQLite preference store against the file on disk: what it leaves there, what it
 * refuses to open, and how it behaves when a write fails. The fixture's OpenOk opens the store at
 * path, while Query reads or changes the same file through a separate connection, in the role of
 * another program. Tests use that second route to plant a trigger or rows of unusual types, then
 * check what the store returns and reports. Closing and reopening the store shows what really
 * reached the file.
 */
#include "platform/store/SqlitePrefsBackend.h"

#include "platform/core/Debug.h"

#include "SqlRows.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace engine {
namespace {

std::vector<std::string> Query(const std::string& path, const std::string& sql) { return test::SqlRows(path, sql); }

class SqlitePrefsBackendTest : public ::testing::Test {
protected:
    // A failed write logs an error, so echo is off during each test, and TearDown turns it on
    // again for the suites that follow.
    void SetUp() override { Debug::SetEcho(false); }
    void TearDown() override { Debug::SetEcho(true); }

    std::unique_ptr<SqlitePrefsBackend> OpenOk() {
        std::string error;
        auto backend = SqlitePrefsBackend::Open(path, error);
        EXPECT_TRUE(backend) << error;
        return backend;
    }

    // Must come before path, whose initializer uses it, because members are initialized in
    // declaration order.
    test::TempDir tmp;
    std::string path = tmp.Path("prefs.sqlite3");
};

TEST_F(SqlitePrefsBackendTest, SurvivesCloseAndReopenWithTypedColumns) {
    {
        // The inner scope destroys the store and closes the file before the second open.
        auto prefs = OpenOk();
        ASSERT_TRUE(prefs);
        prefs->SetInt("coins", 1250);
        prefs->SetFloat("volume", 0.75f);
        prefs->SetString("name", "Route 9");
        prefs->SetInt("gone", 1);
        prefs->DeleteKey("gone");
    }
    auto prefs = OpenOk();
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->GetInt("coins"), 1250);
    EXPECT_EQ(prefs->GetFloat("volume"), 0.75f);
    EXPECT_EQ(prefs->GetString("name"), "Route 9");
    EXPECT_FALSE(prefs->HasKey("gone"));

    // The file is readable by ordinary tools, each value in its own storage class.
    EXPECT_EQ(Query(path, "SELECT key || ':' || typeof(value) FROM prefs ORDER BY key"),
              (std::vector<std::string>{"coins:integer", "name:text", "volume:real"}));
    EXPECT_EQ(Query(path, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(SqlitePrefsBackendTest, RefusesFilesThatAreNotDatabases) {
    std::string garbage;
    // A fixed byte pattern, starting 7, 138, 13, that lacks the SQLite header and is the same on
    // every run.
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 131 + 7) & 0xFF);
    tmp.WriteFile("prefs.sqlite3", garbage);

    std::string error;
    EXPECT_FALSE(SqlitePrefsBackend::Open(path, error));
    EXPECT_EQ(error, "prefs: cannot open " + path + ": file is not a database");
}

TEST_F(SqlitePrefsBackendTest, RefusesFolderThatCannotHoldTheFile) {
    std::string notAFolder = tmp.WriteFile("plain", "x");
    std::string badPath = notAFolder + "/prefs.sqlite3";

    std::string error;
    EXPECT_FALSE(SqlitePrefsBackend::Open(badPath, error));
    EXPECT_EQ(error, "prefs: cannot open " + badPath + ": " + notAFolder + " is not a folder");
}

TEST_F(SqlitePrefsBackendTest, FailedWriteLogsOnceAndKeepsStoredValues) {
    auto prefs = OpenOk();
    ASSERT_TRUE(prefs);
    // Stored before the trigger exists, so there is an old value for the failed write to leave
    // alone.
    ASSERT_TRUE(prefs->SetInt("coins", 10));
    // Another connection makes every later write to "coins" fail.
    Query(path, "CREATE TRIGGER deny BEFORE INSERT ON prefs WHEN NEW.key = 'coins' "
                "BEGIN SELECT RAISE(ABORT, 'denied'); END");

    std::vector<std::string> errors;
    int handle = Debug::logMessageReceived.Subscribe(
        [&](const std::string& message, const std::string&, LogType type) {
            if (type == LogType::Error) errors.push_back(message);
        });
    EXPECT_FALSE(prefs->SetInt("coins", 99));
    // The handler refers to the local errors vector, so it is removed before that goes out of
    // scope.
    Debug::logMessageReceived.Unsubscribe(handle);

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "prefs: cannot write 'coins' to " + path + ": denied");
    EXPECT_EQ(prefs->GetInt("coins"), 10);
    // Other keys and later reads are unaffected.
    EXPECT_TRUE(prefs->SetInt("gems", 3));
    // Reopening reads the values from the file, not from anything the first store kept in memory.
    prefs.reset();
    prefs = OpenOk();
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->GetInt("coins"), 10);
    EXPECT_EQ(prefs->GetInt("gems"), 3);
}

// Values written by other tools keep their storage class and bytes when copied aside, and a
// BLOB of well-formed UTF-8 reads as the text it holds.
TEST_F(SqlitePrefsBackendTest, ValuesOfOtherStorageClassesAreCopiedExactly) {
    auto prefs = OpenOk();
    ASSERT_TRUE(prefs);
    struct Case {
        const char* key;
        const char* literal;
        const char* type;
        std::optional<std::string> text;
    };
    // 99999999999 does not fit a 32-bit int and 1.5e300 does not fit a float, so a copy made
    // through GetInt or GetFloat would change them. Byte FF cannot occur in UTF-8, so the bad blob
    // has no text.
    const Case cases[] = {
        {"json blob", "CAST('{\"level\":2}' AS BLOB)", "blob", "{\"level\":2}"},
        {"bad blob", "X'7B00FF'", "blob", std::nullopt},
        {"integer", "99999999999", "integer", std::nullopt},
        {"real", "1.5e300", "real", std::nullopt},
        {"null", "NULL", "null", std::nullopt},
    };
    for (const Case& c : cases)
        Query(path, std::string("INSERT INTO prefs VALUES('") + c.key + "', " + c.literal + ")");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(prefs->ValueType(c.key), c.type);
        EXPECT_EQ(prefs->GetString(c.key), c.text);
        const std::string copy = std::string("kept.") + c.key;
        ASSERT_TRUE(prefs->CopyKey(c.key, copy));
        // Compares class and bytes in the file itself, so a copy that changed class would show
        // even if it reads the same through the store.
        const auto stored = [&](const std::string& key) {
            return Query(path, "SELECT typeof(value) || ':' || ifnull(hex(value), '-') FROM prefs WHERE key = '" + key + "'");
        };
        EXPECT_EQ(stored(copy), stored(c.key));
        EXPECT_EQ(prefs->FindSameValue(c.key, "kept."), copy);
    }
}

// The check comes before anything that writes: a damaged file in rollback-journal mode is
// refused as it was found (its header still says rollback journal), in one line.
TEST_F(SqlitePrefsBackendTest, DamagedFileIsRefusedInOneLineWithoutBeingWritten) {
    Query(path, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value)");
    // 300 rows of more than 200 bytes give at least 60,000 bytes, enough for the table to fill
    // several pages.
    Query(path, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                "INSERT INTO prefs SELECT 'key' || i, printf('%.200c', 'x') FROM n");
    ASSERT_EQ(Query(path, "PRAGMA journal_mode"), std::vector<std::string>{"delete"});
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Overwrites bytes 8292 to 8491, inside the third 4096-byte page; the first page with the
    // header stays intact, so the file still looks like a database.
    for (size_t i = 2 * 4096 + 100; i < 2 * 4096 + 300; ++i) bytes[i] = '\xAB';  // inside a table page
    tmp.WriteFile("prefs.sqlite3", bytes);

    std::string error;
    EXPECT_FALSE(SqlitePrefsBackend::Open(path, error));
    EXPECT_EQ(error.rfind("prefs: cannot open " + path + ": database is damaged: ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
}

// Another program holding the file shows at start, in whichever journal mode the file is;
// once it lets go the store opens. A lock taken later makes a write fail, never hang.
TEST_F(SqlitePrefsBackendTest, LockHeldByAnotherProgramIsFoundAtStart) {
    for (const char* mode : {"DELETE", "WAL"}) {
        SCOPED_TRACE(mode);
        // Starts each mode with a new file, because the journal mode the first pass leaves would
        // stay in the file.
        std::filesystem::remove(path);
        Query(path, std::string("PRAGMA journal_mode=") + mode);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        // In WAL mode this still lets others read, so Open has to find out that it cannot write,
        // not just that it can read.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

        std::string error;
        // The third argument is the longest wait in milliseconds, and the message repeats it.
        EXPECT_FALSE(SqlitePrefsBackend::Open(path, error, 50));
        EXPECT_EQ(error, "prefs: cannot open " + path + ": another program holds the file locked (waited 50 ms)");

        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        auto prefs = SqlitePrefsBackend::Open(path, error, 50);
        ASSERT_TRUE(prefs) << error;
        ASSERT_TRUE(prefs->SetString("profile", "before"));
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_FALSE(prefs->SetString("profile", "after"));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        EXPECT_EQ(prefs->GetString("profile"), "before");
    }
}

} // namespace
} // namespace engine
