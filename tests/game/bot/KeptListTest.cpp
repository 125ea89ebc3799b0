// The bot reads the level's objects from lists kept between frames; after every step of a
// random mix of the edits a level makes, a kept list must hold what a fresh search finds, in
// order (build spots here: a type with subclasses).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "bot/KeptList.h"
#include "construction/BaseBuildArea.h"
#include "construction/BuildArea.h"
#include "game/GameFixture.h"
#include "platform/reflect/Instantiate.h"

namespace game {
namespace {

class KeptListTest : public fixtures::GameFixture {
protected:
    engine::GameObject* Pick() {
        std::vector<engine::GameObject*> all = world.AllObjects(true);
        return all.empty() ? nullptr : all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(rng)];
    }

    void Edit() {
        engine::GameObject* go = Pick();
        switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
            case 0: engine::GameObject::Create("spot")->AddComponent<BaseBuildArea>(); break;
            case 1: engine::GameObject::Create("plain"); break;
            case 2: go->AddComponent<BuildArea>(); break;
            case 3: go->SetActive(!go->activeSelf()); break;
            case 4:
                if (engine::GameObject* parent = Pick(); parent != go) go->transform().SetParent(&parent->transform());
                break;
            case 5: go->transform().SetSiblingIndex(std::uniform_int_distribution<int>(0, 3)(rng)); break;
            case 6: engine::Instantiate(*go); break;
            case 7:
                if (BaseBuildArea* spot = go->GetComponent<BaseBuildArea>()) engine::Object::Destroy(spot);
                break;
            case 8: engine::Object::Destroy(go); break;
            case 9: world.FlushDestroys(); break;
        }
    }

    void ExpectSame(int step) {
        for (bool inactive : {false, true}) {
            kept.Fill(listed, inactive);
            EXPECT_EQ(listed, world.FindObjectsOfType<BaseBuildArea>(inactive)) << "step " << step << " inactive " << inactive;
        }
    }

    KeptList<BaseBuildArea> kept;
    std::vector<BaseBuildArea*> listed;
    std::mt19937 rng{2026};
};

TEST_F(KeptListTest, MatchesAFreshSearchThroughRandomEdits) {
    for (int i = 0; i < 8; ++i) engine::GameObject::Create("spot")->AddComponent<BaseBuildArea>();
    for (int step = 0; step < 800 && !HasFailure(); ++step) {
        Edit();
        ExpectSame(step);
    }
}

}  // namespace
}  // namespace game
