#pragma once
// Upgrade windows in miniature: a slot with its button faces and labels, the windows'
// singletons, the channel facade, and an SDK whose videos are watched at once.
#include "game/GameFixture.h"
#include "monetization/VexorManager.h"
#include "persistence/LevelCache.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkConfig.h"
#include "ui/UISlotUpgrade.h"

namespace game::fixtures {

class UpgradeFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Sdk::Reset();
        engine::GameObject::Create("Channel")->AddComponent<VexorManager>();
    }
    void TearDown() override {
        engine::Sdk::Reset();
        GameFixture::TearDown();
    }
    static void SetCohort(const std::string& cohort) {
        engine::SdkConfig config;
        config.cohort = cohort;
        std::string error;
        engine::Sdk::Configure(config, error);
    }

    // A slot of type T under page/row, with a button that has both faces, a price text and
    // a checkmark.
    template <class T = UISlotUpgrade>
    T* MakeSlot(EUpgradeType type, int cost, engine::GameObject* page = nullptr) {
        engine::GameObject* row = engine::GameObject::Create("Row");
        if (page) row->transform().SetParent(&page->transform(), false);
        engine::GameObject* go = engine::GameObject::Create("Slot");
        go->transform().SetParent(&row->transform(), false);
        go->SetActive(false);
        T* slot = go->AddComponent<T>();
        slot->type = type;
        slot->cost = cost;
        slot->textCost = Child(go, "Cost")->template AddComponent<engine::Text>();
        slot->namePeople = Child(go, "Name")->template AddComponent<engine::Text>();
        slot->checkmark = Child(go, "Check");
        engine::GameObject* button = Child(go, "Button");
        slot->button = button->AddComponent<engine::Button>();
        slot->imageButtonBackground = button->AddComponent<engine::Image>();
        slot->buttonCurrency = Child(button, "Currency");
        slot->buttonAd = Child(button, "Ad");
        go->SetActive(true);
        return slot;
    }
    static engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* c = engine::GameObject::Create(name);
        c->transform().SetParent(&parent->transform(), false);
        return c;
    }
    void Frame() { world.Step(1.0f / 60.0f); }
    LevelCache& cache() { return *Profile::instance().levelCache(); }
    Profile& profile() { return Profile::instance(); }
};

}  // namespace game::fixtures
