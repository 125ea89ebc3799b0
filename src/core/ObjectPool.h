#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace game {

// The level's stock of bills: loose ones that pay the player and carried ones that deposit
// into banks and build spots. Made when the level starts, so paying never instantiates in
// the common case; a dry pool makes bills on demand, which join it when returned.
class ObjectPool : public engine::Behaviour {
public:
    static inline engine::Ref<ObjectPool> singleton;

    engine::Ref<engine::GameObject> moneyTemplate;
    engine::Ref<engine::Transform> moneyParent;
    int moneyPoolCount = 500;
    engine::Ref<engine::GameObject> moneyPlaceholderTemplate;
    engine::Ref<engine::Transform> moneyPlaceholderParent;
    int moneyPlaceholderPoolCount = 100;

    // Free bills, taken from the front and returned to the back.
    std::deque<engine::Ref<engine::GameObject>> money;
    std::deque<engine::Ref<engine::GameObject>> moneyPlaceholders;

    void Awake() override;

    // An active bill, taken from the free list or made new.
    engine::GameObject* GetMoney();
    void AddMoney(engine::Component& bill);
    engine::GameObject* GetMoneyPlaceholder();
    void AddMoneyPlaceholder(engine::Component& bill);

private:
    using FreeList = std::deque<engine::Ref<engine::GameObject>>;
    // Which objects a free list holds, by handle slot (the generation held there, 0 for
    // none), so a return need not search the list.
    using Listed = std::vector<uint32_t>;
    engine::GameObject* Create(const engine::Ref<engine::GameObject>& tmpl, const engine::Ref<engine::Transform>& parent);
    engine::GameObject* Take(FreeList& list, Listed& listed, const engine::Ref<engine::GameObject>& tmpl,
                             const engine::Ref<engine::Transform>& parent);
    void Return(FreeList& list, Listed& listed, engine::Component& bill);
    static void Push(FreeList& list, Listed& listed, engine::GameObject* go);

    Listed moneyListed_;
    Listed placeholdersListed_;
};

}  // namespace game
