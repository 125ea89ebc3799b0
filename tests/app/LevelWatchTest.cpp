// The level maker's watch: a changed level file loads again around a player who stays put; a
// broken one is reported in one line and the running level is kept.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/LevelWatch.h"
#include "persistence/Profile.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemoryPrefsBackend.h"
#include "platform/store/PlayerPrefs.h"
#include "player/Player.h"

namespace {

namespace fs = std::filesystem;

// Keeps a small content folder on disk, plays its Level 1 in a world stepped by hand and polls the
// watch after each step. The watch is given the counter in now as its time, so no test has to
// sleep.
class LevelWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEcho(false);
        engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefsBackend>());
        std::string pattern = (fs::temp_directory_path() / "forecourt-watch-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the writable buffer, and root is taken
        // from it afterwards.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        root = pattern;
        fs::create_directories(root + "/scenes");
        Write("Main", R"({"objects": []})");
        Write("Level 1", Level("Sign A"));
        std::string error;
        ASSERT_TRUE(engine::SceneManager::SetContentRoot(root, error)) << error;
        ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("Level 1"));
        // Created once the level is on disk and loaded, so the first version of the file does not
        // count as a change.
        watch.emplace(root, [this](const std::string& line) { lines.push_back(line); });
        Frames(3);
    }
    void TearDown() override {
        // The watch's callback writes to lines, which is destroyed before watch because it is
        // declared later; emptying watch here keeps that order harmless.
        watch.reset();
        game::Profile::Flush();
        engine::PlayerPrefs::SetBackend(nullptr);
        engine::Debug::SetEcho(true);
        fs::remove_all(root);
    }

    static std::string Level(const std::string& sign) {
        // The raw string is split around the sign's name, which goes in unescaped and so must hold
        // no quotes or backslashes. The sign tells a test which version of the level is loaded.
        return R"({"objects": [{"name": "Player", "tag": "Player", "components": [{"type": "Player"}]}, {"name": ")" + sign + R"("}]})";
    }
    // Rewrites a scene file with a later time stamp, as an editor's save would.
    void Write(const std::string& scene, const std::string& text) {
        const std::string path = root + "/scenes/" + scene + ".json";
        const bool existed = fs::exists(path);
        const auto before = existed ? fs::last_write_time(path) : fs::file_time_type{};
        std::ofstream(path, std::ios::trunc) << text;
        // Two writes can come closer together than the file system's time stamps can tell apart;
        // adding 2 seconds to the previous stamp makes each rewrite visibly newer.
        if (existed) fs::last_write_time(path, before + std::chrono::seconds(2));
    }
    // 40 frames move now on by about 0.67 seconds, and the tests expect the watch to notice a
    // change within that time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(1.0f / 60.0f);
            now += 1.0 / 60.0;
            if (watch) watch->Poll(now);
        }
    }

    engine::World world;
    std::string root;
    std::optional<app::LevelWatch> watch;
    std::vector<std::string> lines;
    double now = 0.0;
};

TEST_F(LevelWatchTest, AChangedLevelLoadsAgainWithThePlayerWhereItStood) {
    game::Player* p = game::Player::singleton.get();
    ASSERT_TRUE(p);
    // The level file gives the player no position, so finding it here after the reload shows that
    // it was carried over.
    const engine::Vector3 stood(3, 0, 4);
    p->transform().SetPosition(stood);
    Frames(40);
    EXPECT_EQ(watch->reloads(), 0) << "nothing changed yet";

    Write("Level 1", Level("Sign Bee"));
    Frames(40);
    EXPECT_EQ(watch->reloads(), 1);
    EXPECT_TRUE(engine::GameObject::Find("Sign Bee"));
    EXPECT_FALSE(engine::GameObject::Find("Sign A"));
    // Looked up afresh, since the reload may have replaced the object that p pointed to.
    game::Player* again = game::Player::singleton.get();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->transform().position(), stood);
}

TEST_F(LevelWatchTest, ABrokenFileIsReportedInOneLineAndTheLevelStays) {
    // The first text is cut off and does not parse; the second is valid JSON but names an unknown
    // component type, so it fails later, when the scene is built.
    for (const char* broken : {R"({"objects": [)", R"({"objects": [{"name": "X", "components": [{"type": "NoSuchThing"}]}]})"}) {
        SCOPED_TRACE(broken);
        lines.clear();
        Write("Level 1", broken);
        Frames(40);
        EXPECT_EQ(watch->reloads(), 0);
        // Exactly one line after 40 polls: a file that stays broken is not reported again at each
        // poll.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("Level 1.json"), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].find('\n'), std::string::npos);
        EXPECT_TRUE(engine::GameObject::Find("Sign A")) << "the old level runs on";
    }
    // Fixed again: it loads.
    Write("Level 1", Level("Sign C"));
    Frames(40);
    // The count is 1 after three rewrites, because the two failed loads did not add to it.
    EXPECT_EQ(watch->reloads(), 1);
    EXPECT_TRUE(engine::GameObject::Find("Sign C"));
}

}  // namespace
