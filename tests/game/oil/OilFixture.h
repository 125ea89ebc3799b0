#pragma once
// A station in miniature for the oil loop: flying and landed barrel templates, a player with a
// six-slot backpack, and builders for tanks with drop-off areas, pile places and tours.
#include "game/GameFixture.h"
#include "oil/Barrel.h"
#include "oil/BarrelContainer.h"
#include "oil/BarrelDropOffArea.h"
#include "oil/BarrelPlaceholder.h"
#include "oil/Container.h"
#include "platform/render/Renderer.h"
#include "player/EntityBackpack.h"
#include "player/PlayerInteraction.h"
#include "player/PlayerLook.h"

namespace game::fixtures {

class OilFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Templates stay inactive; copies are woken by whoever spawns them.
        engine::GameObject* flying = engine::GameObject::Create("FlyingBarrel");
        flying->SetActive(false);
        auto* fp = flying->AddComponent<BarrelPlaceholder>();
        fp->rigidbody = flying->AddComponent<engine::Rigidbody>();
        fp->rigidbody->isKinematic = true;
        level->barrelPlaceholder = fp;

        engine::GameObject* landed = engine::GameObject::Create("LandedBarrel");
        landed->SetActive(false);
        landed->AddComponent<engine::Rigidbody>()->isKinematic = true;
        landed->AddComponent<engine::BoxCollider>()->isTrigger = true;
        level->barrelContainer = landed->AddComponent<BarrelContainer>();
    }

    // A player whose backpack has `slots` slot objects, each with its own renderer.
    Player* MakeCarrier(const engine::Vector3& at, int slotCount = 6) {
        Player* p = MakePlayer(at);
        for (int i = 0; i < slotCount; ++i) {
            engine::GameObject* s = engine::GameObject::Create("Slot " + std::to_string(i));
            s->transform().SetParent(&p->transform(), false);
            s->transform().SetLocalPosition({0, 1.0f + 0.5f * static_cast<float>(i), -0.4f});
            auto* slot = s->AddComponent<BackpackSlot>();
            slot->renderers.push_back(s->AddComponent<engine::Renderer>());
        }
        p->backpack = p->gameObject().AddComponent<EntityBackpack>();
        p->interaction = p->gameObject().AddComponent<PlayerInteraction>();
        return p;
    }

    // Fills the lowest `n` slots as if their barrels had landed.
    static void Carry(EntityBackpack& b, int n) {
        for (int i = 0; i < n; ++i) {
            BackpackSlot* s = b.slots[static_cast<size_t>(i)].get();
            b.Add(*s);
            s->Show();
        }
    }

    // A tank at `at` and a drop-off area of `places` places a unit in front. The mouth is as
    // high as the places, where a ballistic throw meets its target exactly.
    Container* MakeTank(const engine::Vector3& at, float amount, int places = 10) {
        engine::GameObject* go = engine::GameObject::Create("Tank");
        go->SetActive(false);
        go->transform().SetPosition(at);
        auto* tank = go->AddComponent<Container>();
        engine::GameObject* mouth = engine::GameObject::Create("Mouth");
        mouth->transform().SetParent(&go->transform(), false);
        mouth->transform().SetLocalPosition({0, 0.5f, 0});
        tank->barrelLocation = &mouth->transform();
        engine::GameObject* inner = engine::GameObject::Create("Inner");
        inner->tag = engine::ETag::BarrelDestinationLocation;
        inner->transform().SetParent(&go->transform(), false);
        inner->transform().SetLocalPosition({0, 0, 0.5f});
        inner->AddComponent<engine::BoxCollider>()->isTrigger = true;
        tank->barrelDestination = &inner->transform();

        engine::GameObject* areaGo = engine::GameObject::Create("DropOff");
        areaGo->SetActive(false);
        areaGo->transform().SetPosition(at + engine::Vector3(0, 0, -1));
        auto* box = areaGo->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {2, 2, 2};
        engine::GameObject* content = engine::GameObject::Create("Content");
        content->transform().SetParent(&areaGo->transform(), false);
        for (int i = 0; i < places; ++i) {
            engine::GameObject* placeGo = engine::GameObject::Create("Place " + std::to_string(i));
            placeGo->transform().SetParent(&content->transform(), false);
            placeGo->transform().SetLocalPosition({0.3f * static_cast<float>(i % 4) - 0.45f, 0.5f, 0});
            auto* place = placeGo->AddComponent<BarrelPlaceholder>();
            place->renderer = placeGo->AddComponent<engine::Renderer>();
        }
        auto* area = areaGo->AddComponent<BarrelDropOffArea>();
        area->content = &content->transform();
        area->container = tank;
        tank->dropOffArea = area;
        areaGo->SetActive(true);
        go->SetActive(true);
        tank->amount = amount;
        return tank;
    }

    // Waiting places, as if barrels had been dropped and had landed.
    static void Wait(BarrelDropOffArea& area, int n, bool byAssistant) {
        for (int i = 0; i < n; ++i) {
            BarrelPlaceholder* p = area.placeholders[static_cast<size_t>(i)].get();
            p->gameObject().SetActive(true);
            BarrelDropOffArea::SetWaiting(*p, true);
            p->isOwnedByAssistant = byAssistant;
        }
    }

    // A pile place with a trigger collider and a kinematic body.
    Barrel* MakeGroundBarrel(const engine::Vector3& at) {
        engine::GameObject* go = engine::GameObject::Create("Barrel");
        go->SetActive(false);
        go->transform().SetPosition(at);
        auto* b = go->AddComponent<Barrel>();
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        b->collider = box;
        b->rigidbody = go->AddComponent<engine::Rigidbody>();
        b->rigidbody->isKinematic = true;
        go->SetActive(true);
        gm->barrels.push_back(b);
        return b;
    }

    void RunSeconds(float s) { world.RunSeconds(s, 1 / 60.0f); }
};

}  // namespace game::fixtures
