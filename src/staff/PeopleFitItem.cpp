/*
 * Shows one staff type's record and lets the player raise or dismiss it. eUpgrade is the key:
 * FindRecord looks it up in the level cache, Show hides the item when there is none, and
 * UpdateInfo writes the labels. Clicks change the cache's own record, then tell GameManager so the
 * assistants in the level follow, and call UpdateInfo to redraw.
 */
#include "staff/PeopleFitItem.h"

#include <algorithm>

#include "core/GameManager.h"
#include "persistence/LevelCache.h"
#include "persistence/Profile.h"
#include "platform/core/Random.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/ChannelCalls.h"
#include "ui/UIBaseSlotUpgrade.h"

namespace game {

// Gives the first record of this type as a pointer into the list, so erasing from the list can
// leave it stale. Null without a level cache or a match.
PeopleInfo* PeopleFitItem::FindRecord() const {
    LevelCache* cache = Profile::instance().levelCache();
    if (!cache) return nullptr;
    for (PeopleInfo& p : cache->peopleList)
        if (p.type == eUpgrade) return &p;
    return nullptr;
}

// Level 1 with sudu 2, meili 3 and qinheli 4 costs 150 + 200 + 120 + 240 = 710; growing meili and
// sudu then makes it 1000.
int PeopleFitItem::LevelUpCost(const PeopleInfo& p) { return 150 * p.level + 100 * p.sudu + 40 * p.meili + 60 * p.qinheli; }

void PeopleFitItem::ApplyLevelUp(PeopleInfo& p, int s) {
    if (s != 2) ++p.meili;
    if (s != 1) ++p.sudu;
    if (s != 0) ++p.qinheli;
    ++p.level;
}

void PeopleFitItem::Show() {
    gameObject().SetActive(false);
    if (button) ChannelCalls::CheckAdReady("level_win_mfzs", &button->gameObject());
    curPeople = FindRecord();
    if (curPeople) gameObject().SetActive(true);
    // Comes after CheckAdReady, so the cap in UpdateInfo has the last word on the button.
    if (curPeople) UpdateInfo();
}

void PeopleFitItem::UpdateInfo() {
    // Null stays null, so a dismissed item isn't filled again until Show.
    if (curPeople) curPeople = FindRecord();
    PeopleInfo* p = curPeople;
    if (!p) return;
    // Odd levels are paid and even ones watched: 1 paid, 2 ad, 3 paid. OnClickLevelUp tests the
    // same parity, and the two must agree.
    bool paid = p->level % 2 != 0;
    if (buttonCurrency) buttonCurrency->SetActive(paid);
    if (buttonAd) buttonAd->SetActive(!paid);
    int ability = UIBaseSlotUpgrade::Ability(p->sudu, p->meili, p->qinheli);
    // Hides only above the cap: common staff keep the button at 59 and lose it at 60.
    if (ability > (p->isSpecail ? SpecialAbilityCap : CommonAbilityCap) && button) button->gameObject().SetActive(false);
    levelPeople = p->level;
    idPeople = p->id;
    isSpecail = p->isSpecail;
    UIBaseSlotUpgrade::WriteStaffLabels(p->type, p->name, p->sudu, p->meili, p->qinheli, typePeople.get(),
                                        namePeople.get(), nengliPeople.get(), meiliPeople.get(), suduPeople.get(),
                                        qinhePeople.get());
    if (costPeople) costPeople->text = std::to_string(LevelUpCost(*p));
    if (imageIcon && GameManager::singleton) imageIcon->sprite = GameManager::singleton->GetUpgradeIconByType(eUpgrade);
}

void PeopleFitItem::OnClickLevelUp() {
    if (curPeople) curPeople = FindRecord();
    PeopleInfo* p = curPeople;
    if (!p) return;
    int s = engine::Random::Range(0, 3);
    if (p->level % 2 != 0) {
        // Taken before ApplyLevelUp, which raises the price.
        int price = LevelUpCost(*p);
        if (!Profile::instance().HasDollars(price)) {
            ChannelCalls::ShowTip("金币不足");
        } else {
            Profile::instance().RemoveDollars(price);
            ApplyLevelUp(*p, s);
        }
    } else {
        // The reference and the fresh lookup cover an item destroyed or a staff member dismissed
        // before the callback runs.
        engine::Ref<PeopleFitItem> self = this;
        ChannelCalls::OnShowAd("level_win_mfzs", [self, s] {
            if (!self || !self->curPeople) return;
            PeopleInfo* record = self->curPeople = self->FindRecord();
            if (!record) return;
            ApplyLevelUp(*record, s);
            if (GameManager* gm = GameManager::singleton.get()) gm->UpgradeAssistants(*record);
            self->UpdateInfo();
        });
    }
    if (GameManager* gm = GameManager::singleton.get()) gm->UpgradeAssistants(*p);
    UpdateInfo();
}

void PeopleFitItem::OnClickDelete() {
    LevelCache* cache = Profile::instance().levelCache();
    if (cache && FindRecord()) {
        EUpgradeType kind = eUpgrade;
        auto& list = cache->peopleList;
        auto it = std::find_if(list.begin(), list.end(), [&](const PeopleInfo& r) { return r.type == kind; });
        if (it != list.end()) list.erase(it);
        // The erased entry is gone and later ones may have moved, so this pointer is dropped;
        // other items look theirs up again when they redraw or level up.
        curPeople = nullptr;
        cache->RemoveUpgrade(kind);
        if (GameManager* gm = GameManager::singleton.get()) gm->DeleteAssistants(kind);
    }
    gameObject().SetActive(false);
    UpdateInfo();
}

FORECOURT_TYPE(PeopleFitItem, engine::Behaviour) {
    t.Field("isSpecail", &PeopleFitItem::isSpecail);
    t.Field("levelPeople", &PeopleFitItem::levelPeople);
    t.Field("idPeople", &PeopleFitItem::idPeople);
    t.Field("typePeople", &PeopleFitItem::typePeople);
    t.Field("namePeople", &PeopleFitItem::namePeople);
    t.Field("nengliPeople", &PeopleFitItem::nengliPeople);
    t.Field("meiliPeople", &PeopleFitItem::meiliPeople);
    t.Field("suduPeople", &PeopleFitItem::suduPeople);
    t.Field("qinhePeople", &PeopleFitItem::qinhePeople);
    t.Field("imageIcon", &PeopleFitItem::imageIcon);
    t.Field("costPeople", &PeopleFitItem::costPeople);
    t.Field("buttonCurrency", &PeopleFitItem::buttonCurrency);
    t.Field("buttonAd", &PeopleFitItem::buttonAd);
    t.Field("button", &PeopleFitItem::button);
    t.Field("deleteBtn", &PeopleFitItem::deleteBtn);
    t.Field("eUpgrade", &PeopleFitItem::eUpgrade);
    t.Method("Show", &PeopleFitItem::Show);
    t.Method("OnClickLevelUp", &PeopleFitItem::OnClickLevelUp);
    t.Method("OnClickDelete", &PeopleFitItem::OnClickDelete);
}

}  // namespace game
