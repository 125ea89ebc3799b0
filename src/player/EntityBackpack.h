#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "player/BackpackSlot.h"

namespace game {

// A carrier's barrel stack: filled bottom-up by pickups, emptied top-down by drops.
class EntityBackpack : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> parent;
    bool isOwnerAssistant = false;
    std::vector<engine::Ref<BackpackSlot>> slots;  // index 0 at the bottom
    bool useMaxCapacity = false;

    void Awake() override;

    void Reset();
    void Add(BackpackSlot& slot);
    void Remove(BackpackSlot& slot);
    void OnDelayedRemove(float delay, BackpackSlot& slot);
    // Empties the stack from the top, one barrel every 0.1 s; the barrels are lost.
    void OnAnimatedReset();

    bool IsFull() const;
    bool IsEmpty() const;
    // Lowest empty slot within the usable capacity.
    BackpackSlot* GetFirstEmptySlot() const;
    // Highest full slot over the whole stack.
    BackpackSlot* GetFirstAvailableSlot() const;
    int GetMaxAmount() const;
};

}  // namespace game
