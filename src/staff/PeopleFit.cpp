/*
 * Keeps the roster window's items in step with the level's staff records. Awake collects the items
 * and installs the opener for UIGame; opening or changing tab sets currentTab and refreshes the
 * items, while the page objects are switched in Update, from currentTab and only while the window
 * is open.
 */
#include "staff/PeopleFit.h"

#include "platform/reflect/TypeRegistry.h"
#include "staff/PeopleFitItem.h"
#include "ui/UIGame.h"

namespace game {

void PeopleFit::Awake() {
    if (!singleton) singleton = this;
    UIGame::openPeopleFit = [] {
        // The singleton is read at call time, so the opener does nothing once the window is gone.
        if (PeopleFit* f = singleton.get()) f->Open();
    };
    slots.clear();
    // Show hides items without a record, so inactive children have to be collected too.
    for (PeopleFitItem* s : GetComponentsInChildren<PeopleFitItem>(true)) slots.push_back(s);
}

void PeopleFit::ShowAll() {
    for (const engine::Ref<PeopleFitItem>& s : slots)
        if (s) s->Show();
}

void PeopleFit::Open() {
    currentTab = EPeopleMarketTabType::specail;
    UIPanelWindow::Open();
    ShowAll();
}

void PeopleFit::OpenCommonTab() {
    currentTab = EPeopleMarketTabType::common;
    ShowAll();
}

void PeopleFit::OpenSpecailTab() {
    currentTab = EPeopleMarketTabType::specail;
    ShowAll();
}

void PeopleFit::Update() {
    if (!IsOpen()) return;
    if (tabCommon) tabCommon->SetActive(currentTab == EPeopleMarketTabType::common);
    if (tabSpecail) tabSpecail->SetActive(currentTab == EPeopleMarketTabType::specail);
}

FORECOURT_TYPE(PeopleFit, UIPanelWindow) {
    t.Field("currentTab", &PeopleFit::currentTab);
    t.Field("tabCommon", &PeopleFit::tabCommon);
    t.Field("tabSpecail", &PeopleFit::tabSpecail);
    t.Method("Open", &PeopleFit::Open);
    t.Method("OpenCommonTab", &PeopleFit::OpenCommonTab);
    t.Method("OpenSpecailTab", &PeopleFit::OpenSpecailTab);
}

}  // namespace game
