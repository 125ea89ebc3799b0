#pragma once
#include <vector>

#include "staff/PeopleMarket.h"
#include "ui/UIPanelWindow.h"

namespace game {

class PeopleFitItem;

// The roster of hired staff, one item per staff type, on a common and a special page.
class PeopleFit : public UIPanelWindow {
public:
    static inline engine::Ref<PeopleFit> singleton;

    EPeopleMarketTabType currentTab = EPeopleMarketTabType::specail;
    engine::Ref<engine::GameObject> tabCommon;
    engine::Ref<engine::GameObject> tabSpecail;
    std::vector<engine::Ref<PeopleFitItem>> slots;

    void Awake() override;
    void Update() override;

    void Open();
    void OpenCommonTab();
    void OpenSpecailTab();

private:
    void ShowAll();
};

}  // namespace game
