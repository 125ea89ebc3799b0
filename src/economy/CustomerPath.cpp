/*
 * Owns the supply of customers and the numbered route they walk. FillPool creates hidden copies
 * once, SpawnCustomer takes one out and starts it, and CustomerDisappearancePoint puts it back.
 */
#include "economy/CustomerPath.h"

#include "core/Level.h"
#include "economy/Customer.h"
#include "economy/CustomerCheckpoint.h"
#include "economy/CustomerSpawnLocation.h"
#include "platform/core/Random.h"
#include "platform/reflect/Instantiate.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Renderer.h"

namespace game {

void CustomerPath::FillPool() {
    Level* level = Level::singleton.get();
    // The flag is set only after a level is found, so a call that came too early can be repeated,
    // while a second successful fill is ruled out.
    if (isPoolFilled || !level) return;
    isPoolFilled = true;
    engine::Transform* at = spawnLocation ? &spawnLocation->transform() : &transform();
    // With two templates this makes six customers, the most that can be on the path at once.
    for (int copy = 0; copy < copiesPerTemplate; ++copy)
        for (auto& tmpl : level->customers) {
            if (!tmpl) continue;
            engine::GameObject* go = engine::Instantiate(tmpl->gameObject(), at->position(), at->rotation());
            if (!go) continue;
            go->SetActive(false);
            objectPool.push_back(go);
        }
}

// A path woken before the level (listed ahead of it in the scene) fills its pool at Start.
void CustomerPath::Start() { FillPool(); }

void CustomerPath::Awake() {
    FillPool();
    checkpoints.clear();
    for (CustomerCheckpoint* cp : GetComponentsInChildren<CustomerCheckpoint>(true)) {
        // The index must equal the position in the list, because the checkpoint's trigger and
        // CustomerController both use it as such.
        cp->index = static_cast<int>(checkpoints.size());
        if (cp->renderer) cp->renderer->SetEnabled(false);
        checkpoints.push_back(cp);
    }
}

void CustomerPath::SpawnCustomer() {
    // Customers destroyed while waiting leave empty references; removing them first lets the pick
    // below be used without a null check.
    std::erase_if(objectPool, [](const engine::Ref<engine::GameObject>& o) { return !o; });
    if (objectPool.empty()) return;
    const size_t pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(objectPool.size())));
    engine::GameObject* go = objectPool[pick].get();
    objectPool.erase(objectPool.begin() + static_cast<std::ptrdiff_t>(pick));
    engine::Transform* at = spawnLocation ? &spawnLocation->transform() : &transform();
    go->transform().SetPositionAndRotation(at->position(), at->rotation());
    if (Customer* c = go->GetComponent<Customer>()) {
        c->path = this;
        c->checkpointIndex = 0;
    }
    // Activation comes last, so the customer does not appear where its previous walk ended or
    // still aim at an old checkpoint.
    go->SetActive(true);
}

FORECOURT_TYPE(CustomerPath, engine::Behaviour) {
    t.Field("spawnLocation", &CustomerPath::spawnLocation);
}

}  // namespace game
