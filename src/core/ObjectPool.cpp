/*
 * Keeps two free lists of bills, filled with inactive copies at Awake. Take hands out the front
 * bill or makes a new one, and Return prepares, deactivates and queues it at the back. Beside each
 * list runs a table of marks by handle slot, which Push sets, Take clears and Return checks, so
 * list and table must change together.
 */
#include "core/ObjectPool.h"

#include "core/IPoolable.h"
#include "platform/reflect/Instantiate.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

using engine::GameObject;

GameObject* ObjectPool::Create(const engine::Ref<GameObject>& tmpl, const engine::Ref<engine::Transform>& parent) {
    if (!tmpl) return nullptr;
    return engine::Instantiate(*tmpl, parent.get(), false);
}

void ObjectPool::Awake() {
    // The first pool to wake keeps the role; another takes it only once this reference reads null.
    if (!singleton) singleton = this;
    for (int i = 0; i < moneyPlaceholderPoolCount; ++i)
        if (GameObject* b = Create(moneyPlaceholderTemplate, moneyPlaceholderParent)) {
            b->SetActive(false);
            Push(moneyPlaceholders, placeholdersListed_, b);
        }
    for (int i = 0; i < moneyPoolCount; ++i)
        if (GameObject* b = Create(moneyTemplate, moneyParent)) {
            b->SetActive(false);
            Push(money, moneyListed_, b);
        }
    // A bill's puff holds particles only while they fly, and only where something draws is
    // it ever made. There, the room for as many puffs as the pool has bills is put aside now
    // rather than taken in the middle of play.
    if (engine::RenderSystem::judgeEveryRenderer) {
        StockEffects(moneyPlaceholderTemplate, moneyPlaceholderPoolCount);
        StockEffects(moneyTemplate, moneyPoolCount);
    }
}

void ObjectPool::StockEffects(const engine::Ref<GameObject>& tmpl, int copies) {
    if (tmpl)
        for (engine::ParticleSystem* ps : tmpl->GetComponentsInChildren<engine::ParticleSystem>(true)) ps->Stock(copies);
}

void ObjectPool::Push(FreeList& list, Listed& listed, GameObject* go) {
    list.emplace_back(go);
    // A destroyed object gets no mark, and its list entry is skipped by Take once it reads null.
    if (go->IsDestroyed()) return;
    const engine::ObjectRegistry::Handle h = go->handle();
    // Grows to fit the slot and keeps earlier marks: slot 7 in a table of 4 makes it 8 long, with
    // the new entries at 0, meaning not listed.
    if (h.slot >= listed.size()) listed.resize(h.slot + 1, 0);
    listed[h.slot] = h.gen;
}

GameObject* ObjectPool::Take(FreeList& list, Listed& listed, const engine::Ref<GameObject>& tmpl,
                             const engine::Ref<engine::Transform>& parent) {
    // Bills destroyed with their parent (a scene change) read null: skip them.
    while (!list.empty() && !list.front()) list.pop_front();
    GameObject* b = nullptr;
    if (!list.empty()) {
        b = list.front().get();
        list.pop_front();
        // Without clearing the mark, the next Return would think the bill is still queued and not
        // push it, so it would never be handed out again.
        listed[b->handle().slot] = 0;
    } else {
        b = Create(tmpl, parent);
    }
    if (b) b->SetActive(true);
    return b;
}

void ObjectPool::Return(FreeList& list, Listed& listed, engine::Component& bill, IPoolable* poolable) {
    // Preparation runs while the bill still has the active state its caller left it in, and runs
    // again on a repeated return.
    if (poolable) poolable->PrepareForPool();
    GameObject* go = &bill.gameObject();
    go->SetActive(false);
    const engine::ObjectRegistry::Handle h = go->handle();
    // Both slot and generation must match. If slot 7 holds mark 3, an object with handle 7 and
    // generation 4 counts as not listed and is pushed, while a second return of generation 3 adds
    // no duplicate that two callers could then both take.
    const bool inList = !go->IsDestroyed() && h.slot < listed.size() && listed[h.slot] == h.gen;
    if (!inList) Push(list, listed, go);
}

GameObject* ObjectPool::GetMoney() { return Take(money, moneyListed_, moneyTemplate, moneyParent); }
void ObjectPool::AddMoney(engine::Component& bill) { Return(money, moneyListed_, bill, dynamic_cast<IPoolable*>(&bill)); }
GameObject* ObjectPool::GetMoneyPlaceholder() {
    return Take(moneyPlaceholders, placeholdersListed_, moneyPlaceholderTemplate, moneyPlaceholderParent);
}
void ObjectPool::AddMoneyPlaceholder(engine::Component& bill) {
    Return(moneyPlaceholders, placeholdersListed_, bill, dynamic_cast<IPoolable*>(&bill));
}

FORECOURT_TYPE(ObjectPool, engine::Behaviour) {
    t.Field("moneyTemplate", &ObjectPool::moneyTemplate);
    t.Field("moneyParent", &ObjectPool::moneyParent);
    t.Field("moneyPoolCount", &ObjectPool::moneyPoolCount);
    t.Field("moneyPlaceholderTemplate", &ObjectPool::moneyPlaceholderTemplate);
    t.Field("moneyPlaceholderParent", &ObjectPool::moneyPlaceholderParent);
    t.Field("moneyPlaceholderPoolCount", &ObjectPool::moneyPlaceholderPoolCount);
}

}  // namespace game
