#pragma once
// Banks in miniature: a pool of carried bills, banks with a row of cash slots, and a tally of
// the HUD's pickup icons.
#include "core/HudFeedback.h"
#include "core/ObjectPool.h"
#include "economy/Bank.h"
#include "economy/MoneyPlaceholder.h"
#include "game/GameFixture.h"
#include "platform/render/Renderer.h"

namespace game::fixtures {

class BankFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::GameObject* bill = engine::GameObject::Create("CarriedBill");
        bill->SetActive(false);
        bill->AddComponent<engine::Rigidbody>()->isKinematic = true;
        bill->AddComponent<MoneyPlaceholder>();
        engine::GameObject* poolObject = engine::GameObject::Create("Pool");
        poolObject->SetActive(false);
        pool = poolObject->AddComponent<ObjectPool>();
        pool->moneyPlaceholderTemplate = bill;
        pool->moneyPlaceholderPoolCount = 10;
        pool->moneyPoolCount = 0;
        poolObject->SetActive(true);
        HudFeedback::onPickupIcon = [this](const engine::Vector3&) { ++icons; };
    }
    void TearDown() override {
        HudFeedback::onPickupIcon = nullptr;
        GameFixture::TearDown();
    }

    // A bank at `at` with `slots` cash slots stacked above it and no background income.
    // It is left inactive when `id` is given, so a save record can be seeded first.
    Bank* MakeBank(const engine::Vector3& at, int slots = 5, const std::string& id = "") {
        engine::GameObject* go = engine::GameObject::Create("Bank");
        go->SetActive(false);
        go->transform().SetPosition(at);
        auto* bank = go->AddComponent<Bank>();
        bank->spawnMoneyInBackground = false;
        engine::GameObject* cash = engine::GameObject::Create("Cash");
        cash->transform().SetParent(&go->transform(), false);
        for (int i = 0; i < slots; ++i) {
            engine::GameObject* s = engine::GameObject::Create("Slot " + std::to_string(i));
            s->transform().SetParent(&cash->transform(), false);
            s->transform().SetLocalPosition({0, 0.2f * static_cast<float>(i), 0});
            s->AddComponent<engine::Renderer>();
        }
        bank->cash = &cash->transform();
        if (id.empty()) go->SetActive(true);
        else Register(go, id);
        return bank;
    }

    void Register(engine::GameObject* go, const std::string& id) {
        if (!level->database) level->database = engine::GameObject::Create("Database")->AddComponent<LevelEntityDatabase>();
        level->database->entities.push_back({go, id});
    }

    static int ActiveSlots(const Bank& bank) {
        int n = 0;
        for (engine::Transform* s : bank.cash->children()) n += s->gameObject().activeSelf() ? 1 : 0;
        return n;
    }

    ObjectPool* pool = nullptr;
    int icons = 0;
};

}  // namespace game::fixtures
