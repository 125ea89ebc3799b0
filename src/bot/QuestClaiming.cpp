#include "bot/QuestClaiming.h"

#include "monetization/VexorManager.h"
#include "platform/core/World.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkSession.h"
#include "platform/ui/Button.h"
#include "quests/Billboard.h"
#include "quests/BillboardArea.h"
#include "quests/QuestManager.h"
#include "quests/UIBillboardClient.h"
#include "quests/UIQuests.h"
#include "ui/UIGame.h"

namespace game {

namespace {

constexpr int ReadFrames = 30;

// A video on screen holds the bot as it holds a person.
bool AdOnScreen() { return engine::Sdk::session().fullScreenBusy; }

// Presses the button on `go` when it is on screen.
bool Press(engine::GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    engine::Button* b = go->GetComponent<engine::Button>();
    if (!b || !b->IsInteractable()) return false;
    b->Click();
    return true;
}

}  // namespace

bool QuestClaiming::ClaimQuests(std::string& goal) {
    UIQuests* window = UIQuests::singleton.get();
    QuestManager* manager = QuestManager::singleton.get();
    if (!window || !manager) return false;
    if (!window->IsOpen()) {
        UIGame* hud = UIGame::instance.get();
        if (!manager->HasClaimable() || !hud || !Press(hud->questButton.get())) return false;
        goal = "open quests";
        readFrames_ = 0;
        return true;
    }
    goal = "claim quest";
    if (AdOnScreen() || ++readFrames_ < ReadFrames) return true;
    readFrames_ = 0;
    if (window->content)
        for (engine::Transform* row : window->content->children()) {
            UISlotQuest* slot = row->gameObject().GetComponent<UISlotQuest>();
            if (!slot || row->IsDestroyed()) continue;
            if (Press(slot->doubleGet.get()) || Press(slot->button.get())) return true;
        }
    window->Close();
    return true;
}

bool QuestClaiming::TakeDeals(std::string& goal, const SteerFn& steer) {
    UIBillboardClient* window = UIBillboardClient::singleton.get();
    if (window && window->IsOpen()) {
        goal = "billboard offer";
        if (AdOnScreen() || ++offerFrames_ < ReadFrames) return true;
        offerFrames_ = 0;
        // Take the offer when a video can pay for it; else page on and decline on the last page.
        if (Press(window->buttonTakeOffer ? &window->buttonTakeOffer->gameObject() : nullptr)) return true;
        if (Press(window->buttonNextOffer ? &window->buttonNextOffer->gameObject() : nullptr)) return true;
        Press(window->buttonClose ? &window->buttonClose->gameObject() : nullptr);
        return true;
    }
    offerFrames_ = 0;
    // Without a video to pay for the deal a talk would only end in a cooldown.
    VexorManager* v = VexorManager::instance.get();
    if (!v || !v->CheckAdReady(UIBillboardClient::TakeOfferPlacement)) return false;
    billboardList_.Fill(billboards_);
    for (Billboard* b : billboards_) {
        BillboardArea* area = b->area.get();
        if (!area || !area->gameObject().activeInHierarchy()) continue;
        goal = "walk to billboard";
        steer(area->transform().position(), 0.3f);
        return true;
    }
    return false;
}

}  // namespace game
