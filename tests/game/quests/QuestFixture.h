#pragma once
// A level with quest templates for every counter, its batches, the quest manager and the
// window, on a wall clock the test moves.
#include "core/Level.h"
#include "core/Utils.h"
#include "game/monetization/ChannelFixture.h"
#include "platform/scene/SceneManager.h"
#include "quests/QuestManager.h"
#include "quests/UIQuests.h"

namespace game::fixtures {

class QuestFixture : public ChannelFixture {
protected:
    void SetUp() override {
        ChannelFixture::SetUp();
        std::string error;
        ASSERT_TRUE(engine::SceneManager::SetContentRoot(FORECOURT_FIXTURES_DIR "/three-levels", error)) << error;
        Utils::clock = [this] { return now; };
    }
    void TearDown() override {
        Utils::clock = nullptr;
        ChannelFixture::TearDown();
    }

    // Templates "Do {amount}" with target 20 and reward 150 for each type; `batches` lists
    // each batch's types.
    QuestManager* MakeLevel(const std::vector<std::vector<EQuestType>>& batches, const std::string& cohort = "Default") {
        engine::SdkConfig config;
        config.cohort = cohort;
        config.analyticsPath = analyticsPath;
        std::string error;
        EXPECT_TRUE(engine::Sdk::Configure(config, error)) << error;
        engine::Sdk::SetPresenter(&presenter);
        MakeFacade();
        Level* level = engine::GameObject::Create("Level")->AddComponent<Level>();
        for (const auto& types : batches) level->questBatches.push_back({types});
        engine::GameObject* go = engine::GameObject::Create("Quests");
        go->SetActive(false);
        manager = go->AddComponent<QuestManager>();
        for (int t = 0; t < 10; ++t)
            manager->quests.push_back({static_cast<EQuestType>(t), "Do {amount}", 150, 20});
        go->SetActive(true);
        return manager;
    }

    LevelCache& Cache() { return *Profile::instance().levelCache(); }
    std::vector<EQuestType> ActiveTypes() {
        std::vector<EQuestType> out;
        for (const QuestItem& q : Cache().quests.active) out.push_back(q.type);
        return out;
    }

    int now = 1'800'000'000;
    QuestManager* manager = nullptr;
};

}  // namespace game::fixtures
