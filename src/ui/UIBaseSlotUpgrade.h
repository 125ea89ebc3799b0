#pragma once
#include <array>
#include <string>

#include "persistence/Enums.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

class LevelCache;
struct Upgrade;

// One buy slot of an upgrade or staff window: its price by level, whether this purchase is
// paid or watched, the button's faces and the candidate of a staff slot.
class UIBaseSlotUpgrade : public engine::Behaviour {
public:
    engine::Ref<engine::Text> textCost;
    engine::Ref<engine::Text> textHeader;
    engine::Ref<engine::GameObject> checkmark;
    std::string header;
    int cost = 100;
    EUpgradeType type = EUpgradeType::AssistantSpeed;
    engine::Ref<engine::Image> imageIcon;
    bool shouldUpdateIcon = true;
    engine::Ref<engine::Image> imageButtonBackground;
    engine::Ref<engine::GameObject> buttonCurrency;
    engine::Ref<engine::GameObject> buttonAd;
    engine::Ref<engine::Button> button;
    engine::Color buttonBackgroundCurrency = engine::Color(0.30f, 0.75f, 0.30f);

    // The staff candidate.
    bool isSpecail = false;
    int idPeople = 0;
    engine::Ref<engine::Text> typePeople, namePeople, nengliPeople, meiliPeople, suduPeople, qinhePeople;
    int meili = 0;
    int sudu = 0;
    int qinheli = 0;
    static const std::array<const char*, 48> nameArray;

    void Start() override;
    void Update() override;

    virtual int GetCost() const;
    virtual bool CanUpgrade() const;
    virtual bool ShouldTriggerAd() const;
    void OnPurchase();
    virtual void Purchase(bool isTriggeredByAd);
    void ShowAd();
    void SetButtonType();
    void SetButtonColors();
    void GetRandProperty();

    // Ability score of a staff member: caps level-ups.
    static int Ability(int sudu, int meili, int qinheli) { return 5 * sudu + 2 * meili + 3 * qinheli; }
    static bool IsOilStaff(EUpgradeType t) { return static_cast<int>(t) >= 6 && static_cast<int>(t) < 12; }
    static bool IsSpecialStaff(EUpgradeType t);
    // Writes the kind, name and property labels that are present.
    static void WriteStaffLabels(EUpgradeType t, const std::string& name, int sudu, int meili, int qinheli,
                                 engine::Text* kind, engine::Text* nameText, engine::Text* ability,
                                 engine::Text* charm, engine::Text* speed, engine::Text* affinity);
    static LevelCache* Cache();

protected:
    // The slot's refresh except for what the bank slot decides itself.
    void RefreshButton(bool upgraded);
    void RefreshTexts();
};

}  // namespace game
