/*
 * Builds the objects the staff tests need without loading a scene. MakeAssistantTemplate assembles
 * the parts common to both kinds of assistant and links them to one another; the pump and oil
 * versions add a hand or a backpack and register the result with GameManager, which spawns from
 * it. The remaining helpers supply a floor, spawn points and staff records.
 */
#pragma once
// Assistant templates built in code, a walkable floor, and a level's spawn points.
#include <string>

#include "core/GameManager.h"
#include "core/Level.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "player/BackpackSlot.h"
#include "player/EntityBackpack.h"
#include "staff/AssistantAnimation.h"
#include "staff/OilAssistant.h"
#include "staff/OilAssistantController.h"
#include "staff/PumpAssistant.h"
#include "staff/PumpAssistantController.h"

namespace game::fixtures {

// The position is relative to the parent, because the child is attached without keeping its world
// position and then placed locally.
inline engine::GameObject* ChildOf(engine::GameObject* parent, const std::string& name, engine::Vector3 at = {}) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().SetParent(&parent->transform(), false);
    go->transform().SetLocalPosition(at);
    return go;
}

// A body with a kinematic box and an agent, the assistant of type A and its controller C.
template <class A, class C>
A* MakeAssistantTemplate(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    // The template stays inactive, so it does not act as an assistant itself while its parts are
    // being linked.
    go->SetActive(false);
    go->layer = 8;
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = {0.6f, 1.8f, 0.6f};
    // Half of the 1.8 height, which puts the bottom of the box at the object's origin, on the
    // floor.
    box->center = {0, 0.9f, 0};
    go->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* agent = go->AddComponent<engine::NavMeshAgent>();
    agent->radius = 0.3f;
    // At 100 a walking speed of 2.6 is reached in about 0.03 s, so speeding up hardly affects the
    // timed tests.
    agent->acceleration = 100.0f;
    agent->updateRotation = false;
    A* a = go->AddComponent<A>();
    a->agent = agent;
    a->collider = box;
    auto* c = go->AddComponent<C>();
    // Assistant and controller point at each other, and the tests reach one through the other;
    // both links are needed.
    c->assistant = a;
    a->controller = c;
    auto* anim = go->AddComponent<AssistantAnimation>();
    anim->assistant = a;
    a->animation = anim;
    return a;
}

inline PumpAssistant* MakePumpAssistantTemplate(GameManager& gm) {
    auto* a = MakeAssistantTemplate<PumpAssistant, PumpAssistantController>("PumpAssistant");
    a->pumpHandLocation = &ChildOf(&a->gameObject(), "Hand", {0.4f, 1, 0.3f})->transform();
    gm.pumpAssistant = &a->gameObject();
    return a;
}

// The slot count only sets how many places exist. The level's backpack limit can be lower, as with
// four slots and a limit of two.
inline OilAssistant* MakeOilAssistantTemplate(GameManager& gm, int slots) {
    auto* a = MakeAssistantTemplate<OilAssistant, OilAssistantController>("OilAssistant");
    engine::GameObject* pack = ChildOf(&a->gameObject(), "Backpack", {0, 1, -0.4f});
    for (int i = 0; i < slots; ++i) {
        // Slots are stacked 0.5 apart, so the fourth sits 1.5 above the first.
        engine::GameObject* s = ChildOf(pack, "Slot " + std::to_string(i), {0, 0.5f * static_cast<float>(i), 0});
        s->AddComponent<BackpackSlot>()->renderers.push_back(s->AddComponent<engine::Renderer>());
    }
    auto* backpack = a->gameObject().AddComponent<EntityBackpack>();
    backpack->parent = &pack->transform();
    backpack->isOwnerAssistant = true;
    a->backpack = backpack;
    gm.oilAssistant = &a->gameObject();
    return a;
}

inline engine::NavMeshSurface* MakeFloor(engine::Vector3 centre, engine::Vector3 size) {
    auto* floor = engine::GameObject::Create("Floor")->AddComponent<engine::NavMeshSurface>();
    floor->transform().SetPosition(centre);
    floor->size = size;
    return floor;
}

inline engine::Transform* MakeSpawnPoint(const std::string& name, engine::Vector3 at) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().SetPosition(at);
    return &go->transform();
}

// Level, id and the special flag keep their defaults; a test that needs others sets them on the
// returned record.
inline PeopleInfo Record(EUpgradeType type, const std::string& name, int sudu = 0, int meili = 0, int qinheli = 0) {
    PeopleInfo p;
    p.type = type;
    p.name = name;
    p.sudu = sudu;
    p.meili = meili;
    p.qinheli = qinheli;
    return p;
}

}  // namespace game::fixtures
