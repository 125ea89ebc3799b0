/*
 * Boots the game through its "Main" scene in a new world per test and checks which level comes up
 * and when the profile reaches storage. The fixture puts a counting in-memory store behind
 * PlayerPrefs before any scene loads, so the profile starts from a known state. Tests then call
 * Boot, may edit the shared Profile, load "Main" again and step the world until the scene change
 * has gone through.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Core.h"
#include "core/GameManager.h"
#include "persistence/Profile.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemoryPrefsBackend.h"
#include "platform/store/PlayerPrefs.h"

using namespace game;
using engine::PlayerPrefs;

namespace {

// Counts the writes of the profile key, so tests can see when the profile reaches storage.
class CountingBackend : public engine::MemoryPrefsBackend {
public:
    int* profileWrites;
    explicit CountingBackend(int* counter) : profileWrites(counter) {}
    bool SetString(const std::string& key, const std::string& value) override {
        // Counted before the base class stores the value, so the tally is of attempts; writes to
        // other keys pass through uncounted.
        if (key == Profile::GetProfileKey()) ++*profileWrites;
        return MemoryPrefsBackend::SetString(key, value);
    }
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEcho(false);
        std::string error;
        ASSERT_TRUE(engine::SceneManager::SetContentRoot(FORECOURT_ASSETS_DIR, error)) << error;
        PlayerPrefs::SetBackend(std::make_unique<CountingBackend>(&writes));
    }
    void TearDown() override {
        // Runs while the counting store is still attached. The store holds a pointer to this
        // fixture's counter, so it has to be replaced before the fixture is destroyed.
        Profile::Flush();
        PlayerPrefs::SetBackend(nullptr);
        engine::Debug::SetEcho(true);
    }
    void Boot() {
        ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("Main"));
        // "Main" itself loads at once, but the level it leads to arrives during these frames.
        world.RunFrames(3);
    }
    std::string ActiveScene() const { return engine::SceneManager::GetActiveScene()->name; }

    int writes = 0;
    engine::World world;
};

TEST_F(StartupTest, FirstLaunchLoadsLevelOneThroughMain) {
    Boot();
    EXPECT_EQ(ActiveScene(), "Level 1");
    EXPECT_EQ(Profile::instance().cacheId, 0);
    ASSERT_TRUE(GameManager::singleton);
    EXPECT_TRUE(GameManager::singleton->IsWaiting());
    EXPECT_EQ(writes, 0) << "nothing reaches storage before a pause, focus change or quit";
}

TEST_F(StartupTest, ComingBackToMainKeepsTheFirstCore) {
    Boot();
    // Kept to compare identity later: the reload must neither replace this object nor leave a
    // second Core beside it.
    engine::Ref<Core> first = Core::singleton;
    ASSERT_TRUE(first);
    Profile::instance().level = 2;
    // Queued rather than immediate, hence one frame more than Boot uses.
    engine::SceneManager::LoadScene("Main");
    world.RunFrames(4);
    EXPECT_EQ(ActiveScene(), "Level 2");
    EXPECT_EQ(Core::singleton.get(), first.get());
    EXPECT_EQ(world.FindObjectsOfType<Core>().size(), 1u);
    EXPECT_EQ(Profile::instance().cacheId, 1);
}

TEST_F(StartupTest, VictoryOnTheLastLevelStartsANewProfileAtTheNextMain) {
    Boot();
    Profile& p = Profile::instance();
    // Level 3 is the last one, so IncrementLevel wraps to 1 instead of giving 4.
    p.level = 3;
    p.dollars = 5000;
    p.settings.useVibrations = true;
    p.levelCache()->gasQuality = 3;
    // What the final build spot does on the last level.
    p.canSaveToCache = false;
    p.shouldFlushProfile = true;
    p.IncrementLevel();
    EXPECT_EQ(p.level, 1);
    engine::SceneManager::LoadScene("Main");
    world.RunFrames(4);
    // Fetched again because the reload is expected to replace the profile that p refers to.
    Profile& fresh = Profile::instance();
    EXPECT_EQ(ActiveScene(), "Level 1");
    EXPECT_EQ(fresh.dollars, 0);
    EXPECT_EQ(fresh.levelCacheItems[0].gasQuality, 0);
    EXPECT_FALSE(fresh.settings.useVibrations);
    EXPECT_TRUE(fresh.settings.isMusicEnabled);
    EXPECT_FALSE(PlayerPrefs::HasKey(Profile::GetProfileKey()));
}

TEST_F(StartupTest, ATamperedLevelNumberLoadsLevelOne) {
    PlayerPrefs::SetString(Profile::GetProfileKey(), R"({"level":9})");
    // Seeding the record went through the counting store too, so the tally starts over.
    writes = 0;
    Boot();
    EXPECT_EQ(ActiveScene(), "Level 1");
    EXPECT_EQ(Profile::instance().level, 1);
}

TEST_F(StartupTest, BackgroundingWritesTheProfileTwiceAndReturningTwiceMore) {
    Boot();
    engine::Application::NotifyPause(true);
    engine::Application::NotifyFocus(false);
    world.Step(1 / 60.0f);
    // One write for the pause and one for the lost focus; the return adds two and shutdown one,
    // giving 2, 4 and 5.
    EXPECT_EQ(writes, 2);
    engine::Application::NotifyPause(false);
    engine::Application::NotifyFocus(true);
    world.Step(1 / 60.0f);
    EXPECT_EQ(writes, 4);
    world.Shutdown();
    EXPECT_EQ(writes, 5) << "quitting saves too";
}

}  // namespace
