#pragma once
#include "core/Enums.h"
#include "ui/UIBaseSlotUpgrade.h"

namespace game {

struct PeopleInfo;

// A slot of the general windows and the staff market: after the purchase it applies the
// upgrade's effect or hires the candidate.
class UISlotUpgrade : public UIBaseSlotUpgrade {
public:
    // Takes the upgrade without paying (special staff, rewards).
    void OnClick() { Purchase(true); }
    void Purchase(bool isTriggeredByAd) override;

private:
    void Hire();
};

}  // namespace game
