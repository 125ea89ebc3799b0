/*
 * Assembles build spots by hand, so that tests can drive a purchase frame by frame. SetUp puts a
 * stub input, a save database and a player on top of what GameFixture provides. MakeSpot then
 * wires up a sleeping spot and lists it in that database. A test that needs saved state writes it
 * with Saved before it wakes the spot, then places the player with StandAt and lets time pass with
 * Ticks.
 */
#pragma once
// Build spots in miniature: a player that stands or walks on command, spots with a price
// display, content and a money point, and the level's save keys for them.
#include "construction/BaseBuildArea.h"
#include "construction/UIBuildPrice.h"
#include "core/ControllerManager.h"
#include "core/IInputController.h"
#include "game/GameFixture.h"
#include "persistence/LevelEntityDatabase.h"
#include "platform/fx/RecordingHapticsSink.h"
#include "platform/ui/TextMesh.h"
#include "player/PlayerController.h"
#include "player/PlayerInteraction.h"
#include "player/PlayerLook.h"

namespace game::fixtures {

struct StubInput : engine::Behaviour, IInputController {
    engine::Vector3 direction{0, 0, 0};
    engine::Vector3 GetDirection() const override { return direction; }
    EControllerType Type() const override { return EControllerType::Joystick; }
    bool IsClickButtonPressed() const override { return false; }
    void Reset() override { direction = engine::Vector3::zero; }
};

class BuildFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        input = engine::GameObject::Create("Input")->AddComponent<StubInput>();
        ControllerManager::input = input;
        database = engine::GameObject::Create("Database")->AddComponent<LevelEntityDatabase>();
        level->database = database;
        // The player starts ten units from the origin. A spot at the origin has a trigger that
        // reaches only one unit from its centre, so nothing is entered until a test calls StandAt.
        player = MakePlayer({0, 0, -10});
        player->controller = player->gameObject().AddComponent<PlayerController>();
        player->interaction = player->gameObject().AddComponent<PlayerInteraction>();
        player->look = player->gameObject().AddComponent<PlayerLook>();
    }
    void TearDown() override {
        // The pointer is static and would carry this test's stub into the next test, so it is
        // cleared before the base tears down.
        ControllerManager::input = nullptr;
        GameFixture::TearDown();
    }

    // An inactive spot of type T at `at` (a 2 x 2 trigger) with save key `id`; Wake() it.
    template <class T = BaseBuildArea>
    T* MakeSpot(const std::string& id, const engine::Vector3& at, int cost) {
        engine::GameObject* go = engine::GameObject::Create(id);
        // The spot stays off while its parts are added, so it first becomes active in Wake(), with
        // its cost, collider, price and content already set.
        go->SetActive(false);
        go->transform().SetPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {2, 2, 2};
        engine::GameObject* priceGo = engine::GameObject::Create("Price");
        priceGo->transform().SetParent(&go->transform(), false);
        engine::GameObject* visual = engine::GameObject::Create("Visual");
        visual->transform().SetParent(&priceGo->transform(), false);
        auto* price = priceGo->AddComponent<UIBuildPrice>();
        price->price = visual;
        price->textAmount = visual->AddComponent<engine::TextMesh>();
        engine::GameObject* money = engine::GameObject::Create("Money");
        money->transform().SetParent(&go->transform(), false);
        // Unlike the price and the money point, the content has no parent. Switching the spot off
        // therefore leaves the content's own active state alone.
        engine::GameObject* content = engine::GameObject::Create("Content");
        content->SetActive(false);
        content->transform().SetPosition(at);
        T* spot = go->AddComponent<T>();
        spot->cost = cost;
        spot->collider = box;
        spot->buildPrice = price;
        spot->moneyLocation = &money->transform();
        spot->content = content;
        price->buildArea = spot;
        database->entities.push_back({go, id});
        return spot;
    }
    static void Wake(BaseBuildArea& spot) { spot.gameObject().SetActive(true); }

    void StandAt(const engine::Vector3& at) { player->transform().SetPosition(at); }
    // One interaction tick per frame.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.1f);
    }
    LevelCache& cache() { return *Profile::instance().levelCache(); }
    // Values are stored as text, for example "1" and "0" for a spot that is built with nothing
    // left to pay.
    void Saved(const std::string& id, const std::string& built, const std::string& left) {
        SaveObject& o = cache().GetOrSet(id);
        o.Add("isBuilt", built);
        o.Add("amountLeft", left);
    }

    StubInput* input = nullptr;
    LevelEntityDatabase* database = nullptr;
    Player* player = nullptr;
};

}  // namespace game::fixtures
