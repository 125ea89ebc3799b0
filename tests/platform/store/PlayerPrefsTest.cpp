/*
 * Checks that the static PlayerPrefs calls work with no backend installed and go to an installed
 * one until it is replaced. The backend is shared by the whole process, so the fixture resets it
 * before and after each test. The second test writes through PlayerPrefs into a SQLite file, drops
 * that backend, then opens the file directly to see what was stored.
 */
#include "platform/store/PlayerPrefs.h"

#include "platform/store/SqlitePrefsBackend.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::SetBackend(nullptr); }
    void TearDown() override { PlayerPrefs::SetBackend(nullptr); }
};

TEST_F(PlayerPrefsTest, WorksWithoutAnInstalledBackend) {
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    EXPECT_EQ(PlayerPrefs::GetString("missing", "fallback"), "fallback");

    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::SetString("level name", "Dustbowl");
    EXPECT_EQ(PlayerPrefs::GetInt("level", -1), 3);
    // level holds an integer, so reading it as a string counts as missing and gives the fallback.
    EXPECT_EQ(PlayerPrefs::GetString("level", "wrong type"), "wrong type");
    EXPECT_TRUE(PlayerPrefs::HasKey("level"));
    PlayerPrefs::DeleteKey("level");
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("level name"));
}

TEST_F(PlayerPrefsTest, ForwardsToTheInstalledBackendUntilReplaced) {
    test::TempDir tmp;
    std::string path = tmp.Path("prefs.sqlite3");
    std::string error;
    auto backend = SqlitePrefsBackend::Open(path, error);
    ASSERT_TRUE(backend) << error;
    // Ownership moves to PlayerPrefs, so the file is closed by replacing the backend, not by this
    // test's variable.
    PlayerPrefs::SetBackend(std::move(backend));

    PlayerPrefs::SetFloat("music", 0.5f);
    PlayerPrefs::Save();
    // Dropping the backend closes the file; a fresh memory one takes over.
    PlayerPrefs::SetBackend(nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("music"));

    auto reopened = SqlitePrefsBackend::Open(path, error);
    ASSERT_TRUE(reopened) << error;
    EXPECT_EQ(reopened->GetFloat("music"), 0.5f);
}

} // namespace
} // namespace engine
