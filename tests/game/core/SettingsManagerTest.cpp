/*
 * Checks that SettingsManager stores the profile once per interval of simulated play, and not
 * earlier. The fixture puts an in-memory store behind PlayerPrefs and cuts the static interval to
 * 2 seconds, so two saves fit into about four simulated seconds. The test changes the profile in
 * memory and reads the stored copy back to see which amount was saved.
 */
#include <gtest/gtest.h>

#include "core/SettingsManager.h"
#include "persistence/Profile.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemoryPrefsBackend.h"
#include "platform/store/PlayerPrefs.h"

using namespace game;
using engine::PlayerPrefs;

namespace {

class SettingsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(engine::SceneManager::SetContentRoot(FORECOURT_FIXTURES_DIR "/three-levels", error)) << error;
        PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefsBackend>());
        SettingsManager::autosaveInterval = 2.0f;
    }
    void TearDown() override {
        SettingsManager::autosaveInterval = 60.0f;
        // Flush runs while the memory store is still in place; the backend is removed only after
        // it.
        Profile::Flush();
        PlayerPrefs::SetBackend(nullptr);
    }
    int StoredDollars() {
        std::string error;
        auto p = Profile::Parse(PlayerPrefs::GetString("ZK_Profile_40"), error);
        // -1 means that no stored profile could be parsed, and it cannot be mistaken for the
        // amounts 5 and 9 used below.
        return p ? p->dollars : -1;
    }
    engine::World world;
};

// Nothing pauses the desktop game before a kill, so play is saved on a clock as well.
TEST_F(SettingsManagerTest, SavesTheProfileEveryIntervalOfPlay) {
    engine::GameObject::Create("Settings")->AddComponent<SettingsManager>();
    Profile::instance().dollars = 5;
    world.RunSeconds(1.9f);
    EXPECT_FALSE(PlayerPrefs::HasKey("ZK_Profile_40"));
    world.RunSeconds(0.2f);
    EXPECT_EQ(StoredDollars(), 5);

    // The checks fall at about 1.9, 2.1, 3.9 and 4.2 seconds, just before and after the saves due
    // at 2 and 4. At 3.9 the store must still hold 5 although the profile in memory already says
    // 9.
    Profile::instance().dollars = 9;
    world.RunSeconds(1.8f);
    EXPECT_EQ(StoredDollars(), 5);
    world.RunSeconds(0.3f);
    EXPECT_EQ(StoredDollars(), 9);
}

}  // namespace
