/*
 * Draws the gift's sum by scene and ends both answers in ReportToHud: a decline calls it directly,
 * a watched video runs it as the last step of TakeByVideo, after the payment.
 */
#include "monetization/TuHaoMoney.h"

#include "monetization/VexorManager.h"
#include "monetization/VideoData.h"
#include "platform/core/Random.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void TuHaoMoney::Awake() {
    if (!singleton) singleton = this;
}

const char* TuHaoMoney::VideoPosition() const { return VideoData::v_skin_mfzs; }

void TuHaoMoney::ReportToHud() {
    // Calling an empty std::function throws, so nothing is reported until a handler is set.
    if (onClickTuhaoTime) onClickTuhaoTime();
}

void TuHaoMoney::OnClickOne() {
    if (!IsShown()) return;
    VexorManager* facade = VexorManager::instance.get();
    if (facade) facade->OnShowAdPlaque(VideoData::p_pause, VexorManager::ActiveSceneIndex());
    Hide();
    // A declined gift still counts against the day's gifts.
    ReportToHud();
    if (facade) facade->OnHideMSG(VideoData::load_msg);
}

void TuHaoMoney::OnClickDouble() { TakeByVideo(1, &ReportToHud); }

int TuHaoMoney::GetRandMoneyByScene(int sceneId) {
    if (sceneId == 1) return engine::Random::Range(1000, 3000);
    if (sceneId == 2) return engine::Random::Range(5000, 15000);
    // Scene 0, which ActiveSceneIndex also gives when no scene is active, falls through to this
    // range.
    return engine::Random::Range(30000, 100000);
}

FORECOURT_TYPE(TuHaoMoney, RewardWindow) {
    t.Method("OnClickOne", &TuHaoMoney::OnClickOne);
    t.Method("OnClickDouble", &TuHaoMoney::OnClickDouble);
}

}  // namespace game
