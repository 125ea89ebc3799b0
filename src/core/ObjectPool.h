#pragma once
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

    std::vector<engine::Ref<engine::GameObject>> money;
    std::vector<engine::Ref<engine::GameObject>> moneyPlaceholders;

    void Awake() override;

    // An active bill, taken from the free list or made new.
    engine::GameObject* GetMoney();
    void AddMoney(engine::Component& bill);
    engine::GameObject* GetMoneyPlaceholder();
    void AddMoneyPlaceholder(engine::Component& bill);

private:
    engine::GameObject* Create(const engine::Ref<engine::GameObject>& tmpl, const engine::Ref<engine::Transform>& parent);
    engine::GameObject* Take(std::vector<engine::Ref<engine::GameObject>>& list, const engine::Ref<engine::GameObject>& tmpl,
                             const engine::Ref<engine::Transform>& parent);
    void Return(std::vector<engine::Ref<engine::GameObject>>& list, engine::Component& bill);
};

}  // namespace game
