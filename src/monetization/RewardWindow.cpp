/*
 * Opens the offer window with a drawn amount and pays it out once a rewarded video has been
 * watched. Show keeps the draw in getMoney, so the sum on screen is the one TakeByVideo later
 * multiplies. Subclasses supply the ad position and the draw. Ads go through the facade; without
 * one the window still opens, but TakeByVideo does nothing.
 */
#include "monetization/RewardWindow.h"

#include "core/GameManager.h"
#include "monetization/VexorManager.h"
#include "monetization/VideoData.h"
#include "persistence/Profile.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void RewardWindow::Show() {
    GameManager* gm = GameManager::singleton.get();
    if (IsShown() || !gm || !gm->IsInProgress() || !panel) return;
    const int scene = VexorManager::ActiveSceneIndex();
    VexorManager* facade = VexorManager::instance.get();
    if (facade) {
        facade->CheckAdReady(VideoPosition(), doubleGet ? &doubleGet->gameObject() : nullptr);
        facade->OnShowAdPlaqueOppo(VideoData::p_active_plaqueB, scene);
    }
    panel->SetActive(true);
    if (one) one->gameObject().SetActive(false);
    if (facade) facade->OnShowMSG(VideoData::load_msg);
    getMoney = DrawAmount(scene);
    if (money) money->text = std::to_string(getMoney);
    // Late, so a tap meant for the game does not take the offer by accident.
    Invoke("ShowMenu", [this] { ShowMenu(); }, kMenuDelay);
}

void RewardWindow::ShowMenu() {
    if (one) one->gameObject().SetActive(true);
}

void RewardWindow::Hide() {
    // Without this, a window closed after 1.5 s and reopened at once would show its button after
    // 0.5 s, from the older timer.
    CancelInvoke("ShowMenu");
    if (panel) panel->SetActive(false);
}

void RewardWindow::TakeByVideo(int times, void (*after)()) {
    if (!IsShown()) return;
    VexorManager* facade = VexorManager::instance.get();
    if (!facade) return;
    facade->OnHideMSG(VideoData::load_msg);
    engine::Ref<RewardWindow> self(this);
    facade->OnShowAd(VideoPosition(), [self, times, after] {
        RewardWindow* w = self.get();
        // Hide below closes the window, so a repeated answer pays nothing. With getMoney 1200 and
        // times 2, 2400 is added.
        if (!w || !w->IsShown()) return;
        Profile::instance().AddDollars(w->getMoney * times, w->IncomeSource());
        w->Hide();
        if (after) after();
    });
}

FORECOURT_TYPE(RewardWindow, engine::Behaviour) {
    t.Field("panel", &RewardWindow::panel);
    t.Field("money", &RewardWindow::money);
    t.Field("one", &RewardWindow::one);
    t.Field("doubleGet", &RewardWindow::doubleGet);
    t.Method("Show", &RewardWindow::Show);
    t.Method("ShowMenu", &RewardWindow::ShowMenu);
}

}  // namespace game
