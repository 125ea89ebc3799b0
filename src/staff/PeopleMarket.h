#pragma once
#include <vector>

#include "platform/reflect/Enum.h"
#include "ui/UIPanelWindow.h"

namespace game {

class UISlotUpgrade;

FORECOURT_ENUM(EPeopleMarketTabType, common = 0, specail = 1)

// The staff market: one hiring slot per staff type, each with a rolled candidate, on a
// common page (paid) and a special page (watched).
class PeopleMarket : public UIPanelWindow {
public:
    static inline engine::Ref<PeopleMarket> singleton;

    engine::Ref<engine::GameObject> commonWarning;
    engine::Ref<engine::GameObject> specailWarning;
    EPeopleMarketTabType currentTab = EPeopleMarketTabType::specail;
    engine::Ref<engine::GameObject> tabCommon;
    engine::Ref<engine::GameObject> tabSpecail;
    engine::Ref<engine::GameObject> tabSpecailBtn;
    engine::Ref<engine::GameObject> refreshBtn;
    std::vector<engine::Ref<UISlotUpgrade>> slots;

    void Awake() override;
    void Update() override;

    void Open();
    void OnClickRefresh();
    // Rolls a new candidate on every slot whose type is not hired.
    void Reroll();
    void OpenCommonTab() { currentTab = EPeopleMarketTabType::common; }
    void OpenSpecailTab() { currentTab = EPeopleMarketTabType::specail; }
    bool HasAnyCommonInStaffSection() const;
    bool HasAnySpecailInUpgradeSection() const;
};

}  // namespace game
