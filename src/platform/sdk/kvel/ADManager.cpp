/*
 * Turns an ad position name into a kind of ad, and lets that kind pick the path. Banners and
 * native blocks are noted in the session's openAds and handed to the presenter, while
 * interstitials and rewarded videos go through Sdk::PlayFullScreen and answer a callback. The open
 * state sits in the shared SdkSession, so a fresh session forgets it.
 */
#include "platform/sdk/kvel/ADManager.h"

#include "platform/sdk/Sdk.h"

namespace engine::Kvel {

namespace {
AdRequest Request(const std::string& adName, bool waitUntilReady) {
    return AdRequest{AdSource::Channel, ADManager::KindOf(adName), adName, waitUntilReady};
}

void ShowPersistent(const AdRect& rect, const std::string& adName, bool waitUntilReady) {
    AdRequest ad = Request(adName, waitUntilReady);
    // Leaves before openAds is touched, so a block that was not loaded does not count as open.
    if (!waitUntilReady && !Sdk::presenter().IsReady(ad)) return;
    Sdk::session().openAds.insert(adName);
    Sdk::presenter().Show(ad, rect);
}
}  // namespace

AdKind ADManager::KindOf(const std::string& adName) {
    static const std::string videoSuffix = "_mfzs";
    if (adName == "banner") return AdKind::Banner;
    if (adName == "mini_video" || adName == "load_msg") return AdKind::Native;
    // The size test comes first because a shorter name would wrap the subtraction: "gold_mfzs"
    // compares from 9 - 5 = 4.
    if (adName.size() >= videoSuffix.size() &&
        adName.compare(adName.size() - videoSuffix.size(), videoSuffix.size(), videoSuffix) == 0)
        return AdKind::RewardedVideo;
    return AdKind::Interstitial;
}

void ADManager::OpenAd(const std::string& adName, ADCallBack callBackFun, Function<void()> adStartFun) {
    AdRequest ad = Request(adName, true);
    // These kinds have no end to report, so neither callback is called for them.
    if (ad.kind == AdKind::Banner || ad.kind == AdKind::Native) {
        ShowPersistent(AdRect{}, adName, true);
        return;
    }
    if (adStartFun && !Sdk::session().fullScreenBusy && Sdk::presenter().IsReady(ad)) Sdk::Answer(std::move(adStartFun));
    Sdk::PlayFullScreen(ad, [callBackFun = std::move(callBackFun)](bool shown, AdShowResult result) {
        if (!callBackFun) return;
        if (!shown) {
            callBackFun(ADResult::NotReady, ADParam{});
            return;
        }
        const bool success = result.outcome == AdOutcome::Success;
        // A second viewing is passed on only together with success.
        callBackFun(success ? ADResult::Success : ADResult::Failed, ADParam{success && result.playedAgain});
    });
}

bool ADManager::IsAdReady(const std::string& adName) { return Sdk::presenter().IsReady(Request(adName, false)); }

bool ADManager::IsAdBeOpenInLevel(const std::string& adName, int level) {
    const auto& rules = Sdk::config().firstLevelForAd;
    auto it = rules.find(adName);
    // A position without a rule is open at every level; with a rule of 5, level 4 is refused and 5
    // allowed.
    return it == rules.end() || level >= it->second;
}

void ADManager::OpenYsAd(const AdRect& rect, const std::string& adName) { ShowPersistent(rect, adName, false); }

void ADManager::OpenYsAdWhenReady(const AdRect& rect, const std::string& positionName) {
    ShowPersistent(rect, positionName, true);
}

void ADManager::CloseAd(const std::string& adName) {
    Sdk::session().openAds.erase(adName);
    Sdk::presenter().Hide(adName);
}

bool ADManager::IsAdOpen(const std::string& adName) { return Sdk::session().openAds.count(adName) != 0; }

}  // namespace engine::Kvel
