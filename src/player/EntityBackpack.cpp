/*
 * Keeps a stack of existing slots that are marked full or empty as barrels come and go. Awake
 * collects the slots, and their order in the list is the order of the stack: filling scans up from
 * index 0 and stops at the capacity, while emptying scans down from the last index and ignores it.
 * The capacity is worked out on each call, so a change in the level cache counts at once.
 */
#include "player/EntityBackpack.h"

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "core/Vibration.h"
#include "persistence/GlobalGameConfig.h"
#include "persistence/Profile.h"
#include "platform/reflect/Instantiate.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

namespace {

engine::Coroutine DelayedRemove(float delay, engine::Ref<BackpackSlot> slotRef) {
    co_await engine::WaitForSeconds{delay};
    // Read only after the wait, so a slot that is gone by then ends the coroutine without effect,
    // sound or vibration.
    BackpackSlot* slot = slotRef.get();
    if (!slot) co_return;
    slot->isEmpty = true;
    slot->Hide();
    GameManager* gm = GameManager::singleton.get();
    if (gm && gm->pistolAttachFx)
        engine::Instantiate(*gm->pistolAttachFx, slot->transform().position(), slot->transform().rotation());
    SoundManager::Play(&SoundManager::barrelDropOffSound);
    Vibration::LightImpact();
}

}  // namespace

void EntityBackpack::Awake() {
    if (!parent) parent = &transform();
    slots.clear();
    // Slots set active under the root count; Remove deactivates them later without losing
    // them. The flags are read directly: while the carrier wakes, its children may not be
    // marked active in the hierarchy yet.
    for (BackpackSlot* s : parent->gameObject().GetComponentsInChildren<BackpackSlot>(true)) {
        bool active = true;
        // Climbs from the slot up to and including parent and stops at the first inactive object.
        for (const engine::Transform* t = &s->transform(); t && active; t = t == parent.get() ? nullptr : t->parent())
            active = t->gameObject().activeSelf();
        if (active) slots.push_back(s);
    }
    Reset();
}

void EntityBackpack::Reset() {
    for (auto& s : slots)
        if (s) {
            s->isEmpty = true;
            s->Hide();
        }
}

void EntityBackpack::Add(BackpackSlot& slot) {
    slot.isEmpty = false;
    slot.gameObject().SetActive(true);
}

void EntityBackpack::Remove(BackpackSlot& slot) {
    slot.isEmpty = true;
    slot.Hide();
    // Reset and DelayedRemove leave the object active; Add switches it on in either case.
    slot.gameObject().SetActive(false);
}

void EntityBackpack::OnDelayedRemove(float delay, BackpackSlot& slot) { StartCoroutine(DelayedRemove(delay, &slot)); }

void EntityBackpack::OnAnimatedReset() {
    int k = 0;
    for (size_t i = slots.size(); i-- > 0;) {
        BackpackSlot* s = slots[i].get();
        if (!s || s->isEmpty) continue;
        // k counts full slots only, so gaps cost no time: with slots 0, 1 and 3 full, the delays
        // are 0 s for slot 3, 0.1 s for slot 1 and 0.2 s for slot 0.
        OnDelayedRemove(static_cast<float>(k++) * 0.1f, *s);
    }
}

int EntityBackpack::GetMaxAmount() const {
    LevelCache* cache = Profile::instance().levelCache();
    if (!isOwnerAssistant) return cache ? cache->maxPlayerBackpackSize : 4;
    if (useMaxCapacity) return static_cast<int>(GlobalGameConfig::GetMaximum(EUpgradeType::AssistantCapacity));
    return cache ? cache->maxAssistantBackpackSize : 1;
}

// With a maximum of 4, last is 3 and slots 0 to 3 must be full. A stack with fewer slots than its
// maximum is full once they all are.
bool EntityBackpack::IsFull() const {
    const int last = GetMaxAmount() - 1;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i] || slots[i]->isEmpty) return false;
        if (static_cast<int>(i) >= last) break;  // slot 0 is always looked at
    }
    return true;
}

bool EntityBackpack::IsEmpty() const {
    for (auto& s : slots)
        if (s && !s->isEmpty) return false;
    return true;
}

BackpackSlot* EntityBackpack::GetFirstEmptySlot() const {
    const int max = GetMaxAmount();
    for (size_t i = 0; i < slots.size() && static_cast<int>(i) < max; ++i)
        if (slots[i] && slots[i]->isEmpty) return slots[i].get();
    return nullptr;
}

// Capacity is not applied here, so a barrel above a lowered limit can still be taken out.
BackpackSlot* EntityBackpack::GetFirstAvailableSlot() const {
    for (size_t i = slots.size(); i-- > 0;)
        if (slots[i] && !slots[i]->isEmpty) return slots[i].get();
    return nullptr;
}

FORECOURT_TYPE(EntityBackpack, engine::Behaviour) {
    t.Field("parent", &EntityBackpack::parent);
    t.Field("isOwnerAssistant", &EntityBackpack::isOwnerAssistant);
    t.Field("useMaxCapacity", &EntityBackpack::useMaxCapacity);
}

}  // namespace game
