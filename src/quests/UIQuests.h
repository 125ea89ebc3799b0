#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "quests/UISlotQuest.h"

namespace game {

// The quest window: one row per active quest and the time until the next set.
class UIQuests : public engine::Behaviour {
public:
    static inline engine::Ref<UIQuests> singleton;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> textTimer;
    engine::Ref<UISlotQuest> slotTemplate;
    engine::Ref<engine::Transform> content;

    void Awake() override;
    void Update() override;
    void Open();
    void Close();
    bool IsOpen() const { return panel && panel->activeSelf(); }
};

}  // namespace game
