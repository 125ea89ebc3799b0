#pragma once
#include "persistence/Enums.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

struct PeopleInfo;

// One hired staff member in the roster: labels, the level-up (alternately paid and
// watched) and dismissal.
class PeopleFitItem : public engine::Behaviour {
public:
    static constexpr int CommonAbilityCap = 59;
    static constexpr int SpecialAbilityCap = 99;

    bool isSpecail = false;
    int levelPeople = 0;
    int idPeople = 0;
    engine::Ref<engine::Text> typePeople, namePeople, nengliPeople, meiliPeople, suduPeople, qinhePeople;
    engine::Ref<engine::Image> imageIcon;
    engine::Ref<engine::Text> costPeople;
    engine::Ref<engine::GameObject> buttonCurrency;
    engine::Ref<engine::GameObject> buttonAd;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Button> deleteBtn;
    EUpgradeType eUpgrade = EUpgradeType::PumpAssistant;

    void Show();
    void UpdateInfo();
    void OnClickLevelUp();
    void OnClickDelete();

    // Price of the next paid level-up of a record.
    static int LevelUpCost(const PeopleInfo& p);
    // s picks the pair of properties that grow: 0 charm and speed, 1 charm and affinity,
    // 2 speed and affinity.
    static void ApplyLevelUp(PeopleInfo& p, int s);
    PeopleInfo* Record() const { return curPeople; }

private:
    PeopleInfo* FindRecord() const;
    // The record is the level cache's own entry; it is looked up again after any change to
    // the list.
    PeopleInfo* curPeople = nullptr;
};

}  // namespace game
