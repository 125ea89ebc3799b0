/*
 * Draws one quest row and pays out its reward. The quest window sets item, and Update shows either
 * the claim buttons or the progress from it. Both buttons end in ClaimItem, directly for the
 * single reward and through an ad for the double one. ClaimItem works on the quest it is given and
 * the level cache, so it needs no row.
 */
#include "quests/UISlotQuest.h"

#include <algorithm>

#include "core/SoundManager.h"
#include "core/Vibration.h"
#include "monetization/VexorManager.h"
#include "persistence/Profile.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/ChannelCalls.h"

namespace game {

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void UISlotQuest::Update() {
    if (!item) return;
    if (textName) item->GetName(textName->text);
    const bool done = item->IsClaimable();
    Show(button, done);
    if (done) {
        VexorManager* v = VexorManager::instance.get();
        // The double claim shows only while an ad is ready; the plain claim does not depend on
        // one.
        Show(doubleGet, v && v->CheckAdReady(AdPlacement));
    } else {
        Show(doubleGet, false);
    }
    Show(progressObj, !done);
    if (textProgress) textProgress->text = done ? "完成" : item->GetProgress();
    // The guard keeps a zero target out of the division; 3 of 12 fills a quarter of the bar.
    if (imageProgress && item->targetAmount > 0)
        imageProgress->fillAmount = static_cast<float>(item->GetCurrentAmount()) / static_cast<float>(item->targetAmount);
    if (textDollarReward) textDollarReward->text = std::to_string(item->dollarReward);
}

bool UISlotQuest::ClaimItem(const QuestItem& item, int factor) {
    LevelCache* cache = Profile::instance().levelCache();
    // The other button, or a video that ended late, may have claimed it already.
    if (!cache || !item.IsClaimable() || !cache->quests.HasByType(item.type)) return false;
    std::vector<QuestItem>& active = cache->quests.active;
    // Relies on the HasByType check above for a match, since erasing end() is undefined. Removing
    // the quest before paying makes a second claim return false. The item passed in must not refer
    // into active, as it is read after the erase.
    active.erase(std::find_if(active.begin(), active.end(), [&](const QuestItem& q) { return q.type == item.type; }));
    // A reward of 500 with factor 2 adds 1000, and onClaimed is told the same 1000.
    Profile::instance().AddDollars(item.dollarReward * factor, EIncomeSource::Quest);
    if (onClaimed) onClaimed(item, item.dollarReward * factor);
    SoundManager::Play(&SoundManager::upgradeSound);
    Vibration::Success();
    return true;
}

void UISlotQuest::Claim() {
    if (item) ClaimItem(*item, 1);
}

void UISlotQuest::DoubleClaim() {
    if (!item) return;
    // The row may be gone by the time the video ends; the quest it showed is what pays.
    const QuestItem claimed = *item;
    ChannelCalls::OnShowAd(AdPlacement, [claimed] { ClaimItem(claimed, 2); });
}

FORECOURT_TYPE(UISlotQuest, engine::Behaviour) {
    t.Field("textName", &UISlotQuest::textName);
    t.Field("textProgress", &UISlotQuest::textProgress);
    t.Field("textDollarReward", &UISlotQuest::textDollarReward);
    t.Field("button", &UISlotQuest::button).Doc("claim button, shown once the quest is done");
    t.Field("doubleGet", &UISlotQuest::doubleGet).Doc("double claim by video");
    t.Field("progressObj", &UISlotQuest::progressObj);
    t.Field("imageProgress", &UISlotQuest::imageProgress).Doc("filled image of the progress bar");
    t.Method("Claim", &UISlotQuest::Claim);
    t.Method("DoubleClaim", &UISlotQuest::DoubleClaim);
}

}  // namespace game
