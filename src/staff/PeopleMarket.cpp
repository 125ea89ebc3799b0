/*
 * Runs the hiring window's two pages and their hints. Awake collects the slots and installs the
 * opener, Open starts on the special page and has ChannelCalls check the ad buttons, and the tab
 * methods only set currentTab. While the window is open, Update turns that into visible pages and
 * warnings each frame, and OnClickRefresh rolls new candidates through Reroll when the ad callback
 * runs.
 */
#include "staff/PeopleMarket.h"

#include "platform/reflect/TypeRegistry.h"
#include "ui/ChannelCalls.h"
#include "ui/UIGame.h"
#include "ui/SlotPages.h"
#include "ui/UISlotUpgrade.h"

namespace game {

void PeopleMarket::Awake() {
    if (!singleton) singleton = this;
    // The HUD's staff button opens whichever market the level has.
    UIGame::openPeopleMarket = [] {
        if (PeopleMarket* m = singleton.get()) m->Open();
    };
    slots.clear();
    for (UISlotUpgrade* s : GetComponentsInChildren<UISlotUpgrade>(true)) slots.push_back(s);
}

void PeopleMarket::Open() {
    OpenSpecailTab();
    ChannelCalls::CheckAdReady("shop_mfzs", tabSpecailBtn.get());
    ChannelCalls::CheckAdReady("pass_mfzs", refreshBtn.get());
    UIPanelWindow::Open();
}

bool PeopleMarket::HasAnyCommonInStaffSection() const { return HasAffordableSlotOnPage(slots, tabCommon.get()); }
bool PeopleMarket::HasAnySpecailInUpgradeSection() const { return HasAffordableSlotOnPage(slots, tabSpecail.get()); }

void PeopleMarket::Update() {
    if (!IsOpen()) return;
    bool special = currentTab == EPeopleMarketTabType::specail;
    if (tabSpecail) tabSpecail->SetActive(special);
    if (tabCommon) tabCommon->SetActive(!special);
    // A warning points at the page not in view, so the current page's own is off. The special one
    // also goes through the ad check, as its hires are watched.
    if (special) {
        if (specailWarning) specailWarning->SetActive(false);
        if (commonWarning) commonWarning->SetActive(HasAnyCommonInStaffSection());
    } else {
        if (commonWarning) commonWarning->SetActive(false);
        if (HasAnySpecailInUpgradeSection())
            ChannelCalls::CheckAdReady("shop_mfzs", specailWarning.get());
        else if (specailWarning)
            specailWarning->SetActive(false);
    }
}

void PeopleMarket::Reroll() {
    for (const engine::Ref<UISlotUpgrade>& s : slots)
        if (s && !(s->checkmark && s->checkmark->activeInHierarchy())) s->GetRandProperty();
}

void PeopleMarket::OnClickRefresh() {
    engine::Ref<PeopleMarket> self = this;
    // The window may be destroyed before the callback runs, in which case nothing is rolled.
    ChannelCalls::OnShowAd("pass_mfzs", [self] {
        if (self) self->Reroll();
    });
}

// slots isn't registered, as Awake rebuilds it from the children.
FORECOURT_TYPE(PeopleMarket, UIPanelWindow) {
    t.Field("commonWarning", &PeopleMarket::commonWarning);
    t.Field("specailWarning", &PeopleMarket::specailWarning);
    t.Field("currentTab", &PeopleMarket::currentTab);
    t.Field("tabCommon", &PeopleMarket::tabCommon);
    t.Field("tabSpecail", &PeopleMarket::tabSpecail);
    t.Field("tabSpecailBtn", &PeopleMarket::tabSpecailBtn);
    t.Field("refreshBtn", &PeopleMarket::refreshBtn);
    t.Method("Open", &PeopleMarket::Open);
    t.Method("OnClickRefresh", &PeopleMarket::OnClickRefresh);
    t.Method("OpenCommonTab", &PeopleMarket::OpenCommonTab);
    t.Method("OpenSpecailTab", &PeopleMarket::OpenSpecailTab);
}

}  // namespace game
