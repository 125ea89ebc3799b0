#include "platform/store/SqlitePrefsBackend.h"

#include "platform/core/Debug.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <vector>

namespace engine {
namespace {

// Runs one query on a separate connection, as another tool would see the file.
std::vector<std::string> Query(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        sqlite3_exec(db, sql.c_str(), [](void* out, int, char** values, char**) {
            static_cast<std::vector<std::string>*>(out)->push_back(values[0] ? values[0] : "NULL");
            return 0;
        }, &rows, nullptr);
    }
    sqlite3_close(db);
    return rows;
}

class SqlitePrefsBackendTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetEcho(false); }
    void TearDown() override { Debug::SetEcho(true); }

    std::unique_ptr<SqlitePrefsBackend> OpenOk() {
        std::string error;
        auto backend = SqlitePrefsBackend::Open(path, error);
        EXPECT_TRUE(backend) << error;
        return backend;
    }

    test::TempDir tmp;
    std::string path = tmp.Path("prefs.sqlite3");
};

TEST_F(SqlitePrefsBackendTest, SurvivesCloseAndReopenWithTypedColumns) {
    {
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
    EXPECT_EQ(error, "prefs: cannot open " + badPath + ": unable to open database file");
}

TEST_F(SqlitePrefsBackendTest, FailedWriteLogsOnceAndKeepsStoredValues) {
    auto prefs = OpenOk();
    ASSERT_TRUE(prefs);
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
    Debug::logMessageReceived.Unsubscribe(handle);

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "prefs: cannot write 'coins' to " + path + ": denied");
    EXPECT_EQ(prefs->GetInt("coins"), 10);
    // Other keys and later reads are unaffected.
    EXPECT_TRUE(prefs->SetInt("gems", 3));
    prefs.reset();
    prefs = OpenOk();
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->GetInt("coins"), 10);
    EXPECT_EQ(prefs->GetInt("gems"), 3);
}

} // namespace
} // namespace engine
