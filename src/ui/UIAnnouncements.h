#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIPickupMoney.h"
#include "ui/UISlotAnnounce.h"

namespace game {

// Confirms income: a "+amount" pop-up that keeps adding while collections follow within
// 2 s, and money icons flying from the pickup to the cash display. The icons are made
// once, up front, and recycled.
class UIAnnouncements : public engine::Behaviour {
public:
    static inline engine::Ref<UIAnnouncements> singleton;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<UISlotAnnounce> slot;
    engine::Ref<UIPickupMoney> pickupMoney;
    engine::Ref<engine::Transform> content;
    engine::Ref<engine::RectTransform> moneyParent;
    int maxPoolCount = 150;
    engine::Ref<UISlotAnnounce> currentAnnouncement;
    std::vector<engine::Ref<UIPickupMoney>> objectPool;

    static constexpr float kStreakSeconds = 2.0f;

    void Awake() override;
    void OnDestroy() override;

    void Show(int amount);
    void SpawnPickupMoney(const engine::Vector3& position);
    void ReturnToPool(UIPickupMoney* icon);
};

}  // namespace game
