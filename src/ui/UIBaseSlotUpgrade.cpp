/*
 * Drives one buy slot from the level's cache. Update refreshes the button, checkmark, texts and
 * icon each frame, while OnPurchase handles the click. ShouldTriggerAd chooses between dollars and
 * an ad, and the button's faces, CanUpgrade and OnPurchase all ask it, so that they agree. Both
 * ways of paying end in Purchase, which records the upgrade; the ad route reaches it through a
 * callback. Apart from this, Start draws a random staff candidate, whose values give way to those
 * of a person already hired for the slot's type.
 */
#include "ui/UIBaseSlotUpgrade.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "core/Utils.h"
#include "core/Vibration.h"
#include "monetization/AdManager.h"
#include "persistence/LevelCache.h"
#include "persistence/Profile.h"
#include "platform/core/Random.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/sdk/QuarnKit.h"
#include "ui/ChannelCalls.h"

namespace game {

// The header fixes the size at 48. With fewer names here the remaining entries would be null, and
// GetRandProperty builds a string straight from the entry it draws.
const std::array<const char*, 48> UIBaseSlotUpgrade::nameArray = {
    "杜杜", "德玛", "阿卡", "丽娜", "咕咕", "大力娃", "蹦咚", "猎酷", "闪电", "特", "斯酷奇", "帕纳德",
    "阿迷", "贝拉", "澈七", "德溪谷", "尔臻", "费烈德", "嘉嘉", "花语", "若冰", "诗玲", "爱玲", "玉珍",
    "思泉", "月华", "袁霞", "晓宇", "毓萍", "琪琪", "梦丽", "妮妮", "晨曦", "梦露", "雨忆", "韩冰",
    "肖慧", "雨轩", "铭艳", "公冶", "郁", "星树", "扬文", "羽欣", "茹竹", "尼兰", "莫青", "绿格"};

namespace {

// Replaces the first "{0}" only, so "速度 {0}" with 4 gives "速度 4". A format without the mark comes
// back unchanged.
std::string Label(const char* format, int value) {
    std::string s = format;
    std::string::size_type at = s.find("{0}");
    if (at != std::string::npos) s.replace(at, 3, std::to_string(value));
    return s;
}

void SetText(engine::Text* t, const std::string& s) {
    if (t) t->text = s;
}

}  // namespace

LevelCache* UIBaseSlotUpgrade::Cache() { return Profile::instance().levelCache(); }

bool UIBaseSlotUpgrade::IsSpecialStaff(EUpgradeType t) {
    // Asked by every slot each frame; the kinds' names are read once into one bit per kind.
    static const uint64_t special = [] {
        // Bit n stands for the kind whose value is n. Values outside 0 to 63 have no bit and count
        // as not special, here and in the test below.
        uint64_t bits = 0;
        for (const auto& [name, value] : EnumTableOf(static_cast<EUpgradeType*>(nullptr)).entries)
            if (value >= 0 && value < 64 && name.find("Specal") != std::string::npos) bits |= uint64_t{1} << value;
        return bits;
    }();
    const int v = static_cast<int>(t);
    return v >= 0 && v < 64 && ((special >> v) & 1) != 0;
}

void UIBaseSlotUpgrade::Start() { GetRandProperty(); }

int UIBaseSlotUpgrade::GetCost() const {
    LevelCache* cache = Cache();
    const Upgrade* u = cache ? cache->GetUpgradeByType(type) : nullptr;
    if (!u) return cost;
    // An amount of 0.3 gives the base price and 0.6 gives twice that, so a base of 100 becomes
    // 200. The cast drops any fraction.
    return static_cast<int>(u->amount / 0.3f * static_cast<float>(cost));
}

bool UIBaseSlotUpgrade::ShouldTriggerAd() const {
    // Special staff are paid for by ad whatever their amount, so the cache is not asked.
    if (IsSpecialStaff(type)) return true;
    LevelCache* cache = Cache();
    const Upgrade* u = cache ? cache->GetUpgradeByType(type) : nullptr;
    // A type without an entry counts as 0, which lies in none of the ranges, so it is bought with
    // dollars.
    const double p = u ? u->amount : 0.0f;
    // The amounts that read 0.9, 1.5, 2.1, 2.7 or 3.3 with one decimal. No float lies on a
    // half-way point, so the open ranges give exactly what rounding to one decimal gives.
    constexpr double kSteps[][2] = {{0.85, 0.95}, {1.45, 1.55}, {2.05, 2.15}, {2.65, 2.75}, {3.25, 3.35}};
    for (const auto& [lo, hi] : kSteps)
        if (p > lo && p < hi) return true;
    return false;
}

// An ad purchase depends only on a video being available; a dollar purchase needs both the full
// price and the cache's consent.
bool UIBaseSlotUpgrade::CanUpgrade() const {
    if (ShouldTriggerAd()) return engine::QuarnKit::IsRewardedVideoAvailable();
    LevelCache* cache = Cache();
    return Profile::instance().HasDollars(GetCost()) && cache && cache->CanUpgrade(type);
}

void UIBaseSlotUpgrade::OnPurchase() {
    if (ShouldTriggerAd())
        ShowAd();
    else
        Purchase(false);
}

// Maps the type to an ad placement. A type with no case here returns before an ad is requested, so
// nothing is bought.
void UIBaseSlotUpgrade::ShowAd() {
    const char* placement = nullptr;
    switch (type) {
        case EUpgradeType::AssistantSpeed:
        case EUpgradeType::GasQuality:
        case EUpgradeType::OilContainerSize: placement = "level_up_mfzs"; break;
        case EUpgradeType::VipPopularity:
        case EUpgradeType::VipTips: placement = "add_energy_mfzs"; break;
        case EUpgradeType::Capacity:
        case EUpgradeType::AssistantCapacity:
        case EUpgradeType::BarrelSpawnSpeed: placement = "upgrade_dj_mfzs"; break;
        default: return;
    }
    // The slot may be gone by the time the ad reports back, so the callback holds a reference and
    // tests it before buying.
    engine::Ref<UIBaseSlotUpgrade> self = this;
    ChannelCalls::OnShowAd(placement, [self] {
        if (self) self->Purchase(true);
    });
}

// The balance is not checked here; RefreshButton keeps the button from being pressed unless
// CanUpgrade holds. The price must be taken before AddUpgrade, because GetCost works it out from
// the cached entry for this type.
void UIBaseSlotUpgrade::Purchase(bool isTriggeredByAd) {
    if (!isTriggeredByAd) {
        Profile::instance().RemoveDollars(GetCost());
        AdManager::Schedule(2);
    }
    if (LevelCache* cache = Cache()) {
        cache->AddUpgrade(type);
        ++cache->statistics.totalUpgrades;
    }
    SoundManager::Play(&SoundManager::upgradeSound);
    Vibration::Success();
}

void UIBaseSlotUpgrade::SetButtonType() {
    bool ad = ShouldTriggerAd();
    if (buttonAd) buttonAd->SetActive(ad);
    if (buttonCurrency) buttonCurrency->SetActive(!ad);
}

// Must run after SetButtonType, since it reads the ad face's active state to decide whether the
// currency colour applies.
void UIBaseSlotUpgrade::SetButtonColors() {
    if (buttonAd && buttonAd->activeSelf()) return;
    if (imageButtonBackground) imageButtonBackground->color = buttonBackgroundCurrency;
}

void UIBaseSlotUpgrade::RefreshButton(bool upgraded) {
    SetButtonType();
    SetButtonColors();
    if (!button) return;
    button->interactable = CanUpgrade();
    // An upgraded slot hides its button before the ad case is looked at. In the ad case the button
    // object is handed to the channel's readiness check instead of being switched on here.
    if (upgraded)
        button->gameObject().SetActive(false);
    else if (ShouldTriggerAd())
        ChannelCalls::CheckAdReady("upgrade_dj_mfzs", &button->gameObject());
    else
        button->gameObject().SetActive(true);
}

void UIBaseSlotUpgrade::RefreshTexts() {
    if (textCost) textCost->text = Utils::AbbreviateNumber(static_cast<float>(GetCost()));
    if (textHeader) textHeader->text = header;
}

void UIBaseSlotUpgrade::Update() {
    LevelCache* cache = Cache();
    bool upgraded = cache && cache->IsUpgraded(type);
    RefreshButton(upgraded);
    if (checkmark) checkmark->SetActive(upgraded);
    RefreshTexts();
    // With shouldUpdateIcon off, the image keeps the sprite it already has.
    if (shouldUpdateIcon && imageIcon && GameManager::singleton)
        imageIcon->sprite = GameManager::singleton->GetUpgradeIconByType(type);
}

void UIBaseSlotUpgrade::WriteStaffLabels(EUpgradeType t, const std::string& name, int sudu, int meili, int qinheli,
                                         engine::Text* kind, engine::Text* nameText, engine::Text* ability,
                                         engine::Text* charm, engine::Text* speed, engine::Text* affinity) {
    SetText(kind, IsOilStaff(t) ? "装载员" : "注入员");
    SetText(nameText, name);
    // With speed 4, charm 6 and affinity 5 the ability is 20 + 12 + 15 = 47.
    SetText(ability, Label("能力 {0}", Ability(sudu, meili, qinheli)));
    SetText(charm, Label("魅力 {0}", meili));
    SetText(speed, Label("速度 {0}", sudu));
    SetText(affinity, Label("亲和力 {0}", qinheli));
}

void UIBaseSlotUpgrade::GetRandProperty() {
    // The draw stops one short of the pool, so its last name is never picked.
    std::string name = nameArray[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(nameArray.size()) - 1))];
    // The upper bounds are exclusive. A special candidate gets charm 5 to 6, speed 3 to 5 and
    // affinity 5, so an ability of 40 to 52; an ordinary one gets at most 2, 1 and 2, so 0 to 15.
    if (isSpecail) {
        meili = engine::Random::Range(5, 7);
        sudu = engine::Random::Range(3, 6);
        qinheli = 5;
    } else {
        meili = engine::Random::Range(0, 3);
        sudu = engine::Random::Range(0, 2);
        qinheli = engine::Random::Range(0, 3);
    }
    // A hired type shows its staff member instead of a new face.
    if (LevelCache* cache = Cache())
        for (const PeopleInfo& p : cache->peopleList)
            if (p.type == type) {
                // The loop does not stop at a match, so if two people have this type the later one
                // is shown.
                name = p.name;
                meili = p.meili;
                sudu = p.sudu;
                qinheli = p.qinheli;
            }
    if (namePeople) namePeople->text = name;
    // The name label has just been written, so null is passed in its place and SetText skips it.
    WriteStaffLabels(type, name, sudu, meili, qinheli, typePeople.get(), nullptr, nengliPeople.get(),
                     meiliPeople.get(), suduPeople.get(), qinhePeople.get());
}

// The properties meili, sudu and qinheli are not registered, because GetRandProperty fills them in
// at Start.
FORECOURT_TYPE(UIBaseSlotUpgrade, engine::Behaviour) {
    t.Field("textCost", &UIBaseSlotUpgrade::textCost);
    t.Field("textHeader", &UIBaseSlotUpgrade::textHeader);
    t.Field("checkmark", &UIBaseSlotUpgrade::checkmark);
    t.Field("header", &UIBaseSlotUpgrade::header);
    t.Field("cost", &UIBaseSlotUpgrade::cost).Unit("dollars").Doc("base price");
    t.Field("type", &UIBaseSlotUpgrade::type);
    t.Field("imageIcon", &UIBaseSlotUpgrade::imageIcon);
    t.Field("shouldUpdateIcon", &UIBaseSlotUpgrade::shouldUpdateIcon);
    t.Field("imageButtonBackground", &UIBaseSlotUpgrade::imageButtonBackground);
    t.Field("buttonCurrency", &UIBaseSlotUpgrade::buttonCurrency);
    t.Field("buttonAd", &UIBaseSlotUpgrade::buttonAd);
    t.Field("button", &UIBaseSlotUpgrade::button);
    t.Field("buttonBackgroundCurrency", &UIBaseSlotUpgrade::buttonBackgroundCurrency);
    t.Field("isSpecail", &UIBaseSlotUpgrade::isSpecail);
    t.Field("idPeople", &UIBaseSlotUpgrade::idPeople);
    t.Field("typePeople", &UIBaseSlotUpgrade::typePeople);
    t.Field("namePeople", &UIBaseSlotUpgrade::namePeople);
    t.Field("nengliPeople", &UIBaseSlotUpgrade::nengliPeople);
    t.Field("meiliPeople", &UIBaseSlotUpgrade::meiliPeople);
    t.Field("suduPeople", &UIBaseSlotUpgrade::suduPeople);
    t.Field("qinhePeople", &UIBaseSlotUpgrade::qinhePeople);
    t.Method("OnPurchase", &UIBaseSlotUpgrade::OnPurchase);
}

}  // namespace game
