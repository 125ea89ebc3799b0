/*
 * Runs advertising campaigns as a cycle of talk, deal, payment and collection.
 * GetPotentialCompanies draws the offers, StartAdvertising takes the one held by the client
 * window, and MoneyTick pays its price into the bank second by second while Update counts the time
 * down. The talk area stays off until the campaign and the client's cooldown are over and the bank
 * is empty. The time left and the company index go into the level cache every frame and come back
 * in Start.
 */
#include "quests/Billboard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/GameManager.h"
#include "core/Level.h"
#include "core/Utils.h"
#include "economy/Bank.h"
#include "persistence/Profile.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/reflect/Instantiate.h"
#include "platform/reflect/TypeRegistry.h"
#include "quests/BillboardArea.h"
#include "quests/BillboardClient.h"
#include "quests/UIBillboardClient.h"
#include "ui/UINotifications.h"
#include "ui/UIOffer.h"

namespace game {

namespace {

std::string Highlight(const std::string& s) { return "<color=#FFD700>" + s + "</color>"; }

// Whole seconds left, rounded up so a countdown shows 00:15 when it starts.
std::string Remaining(float seconds) { return UIOffer::FormatDuration(static_cast<int>(std::ceil(seconds))); }

}  // namespace

void Billboard::Start() {
    // The id has to be known before Load; while it is empty, Load and Save do nothing.
    if (Level* level = Level::singleton.get(); level && level->database) uniqueId = level->database->GetId(&gameObject());
    Load();
    InvokeRepeating("MoneyTick", [this] { MoneyTick(); }, 0.0f, 1.0f);
}

void Billboard::Update() {
    Save();
    // Holds the result of the last frame, so the closing notice opens in the frame that uses up
    // the time and not again after the flag is refreshed below.
    const bool wasAdvertising = isAdvertisingInProgress;
    const float dt = engine::Time::deltaTime;
    if (clientCooldownTimeLeft > 0.0f) clientCooldownTimeLeft -= dt;
    if (advertisingTimeLeft > 0.0f) advertisingTimeLeft -= dt;
    if (wasAdvertising && advertisingTimeLeft <= 0.0f)
        if (UINotifications* n = UINotifications::singleton.get()) n->Open("广告合作完成 快去接下一个广告吧", 4);
    isAdvertisingInProgress = IsAdvertisingInProgress();
    if (area) area->gameObject().SetActive(!isAdvertisingInProgress && !IsClientOnCooldown() && !HasBankMoney());
    ShowFace();
    if (client && client->textSpeech) client->textSpeech->text = GetSpeechText();
}

bool Billboard::HasBankMoney() const { return bank && bank->currentAmount > 0.0f; }

void Billboard::ShowFace() {
    // The index is checked before use, and without a running campaign or a valid company the
    // default face is shown.
    const bool running = isAdvertisingInProgress && companyId >= 0 && companyId < static_cast<int>(companies.size());
    const BillboardCompanyItem* shown = running ? &companies[static_cast<size_t>(companyId)] : nullptr;
    faceSprite = shown ? shown->spriteBillboard : spriteDefaultAd;
    if (imageBackground) imageBackground->SetColor(shown ? shown->color : colorDefaultAd);
    if (textFace) textFace->text = shown ? shown->name : "";
    // The bank stays visible after a campaign for as long as it holds money.
    if (bank && bank->graphics) bank->graphics->SetActive(isAdvertisingInProgress || HasBankMoney());
}

std::string Billboard::GetSpeechText() const {
    // The order sets the priority: a cooldown hides the campaign time, which in turn hides the
    // call to collect money.
    if (IsClientOnCooldown()) return "交谈中:\n" + Highlight(GetFormattedClientCooldownTime());
    if (IsAdvertisingInProgress()) return "合作时间\n" + Highlight(GetFormattedAdvertisingTime());
    if (HasBankMoney()) return "收集合作金钱";
    return "谈谈合作";
}

std::string Billboard::GetFormattedClientCooldownTime() const { return Remaining(clientCooldownTimeLeft); }
std::string Billboard::GetFormattedAdvertisingTime() const { return Remaining(advertisingTimeLeft); }

int Billboard::DrawPrice(EBillboardCompanyRecommendation rating) {
    // Any rating other than Perfect or Good draws from the bad range.
    const std::array<int, 2>& range = rating == EBillboardCompanyRecommendation::Perfect ? perfectOfferPriceRange
                                      : rating == EBillboardCompanyRecommendation::Good  ? goodOfferPriceRange
                                                                                         : badOfferPriceRange;
    return engine::Random::Range(range[0], range[1]);
}

std::vector<BillboardCompanyItem> Billboard::GetPotentialCompanies() {
    std::vector<BillboardCompanyItem> shuffled = companies;
    // The id is the index in companies and must be set before the shuffle, because ShowFace later
    // uses it to find the company there.
    for (size_t i = 0; i < shuffled.size(); ++i) shuffled[i].id = static_cast<int>(i);
    Utils::Shuffle(shuffled);
    // The history starts over only once it is as long as the company list. With 7 differently
    // named companies, successive calls offer 3, 3 and 1, and the fourth clears the history and
    // offers 3 again.
    if (companyHistory.size() >= companies.size()) companyHistory.clear();
    std::vector<EBillboardCompanyRecommendation> ratings{EBillboardCompanyRecommendation::Bad,
                                                         EBillboardCompanyRecommendation::Good,
                                                         EBillboardCompanyRecommendation::Perfect};
    std::vector<BillboardCompanyItem> offers;
    for (const BillboardCompanyItem& c : shuffled) {
        if (ratings.empty()) break;
        bool offered = false;
        for (const BillboardCompanyItem& h : companyHistory) offered = offered || h.name == c.name;
        if (offered) continue;
        BillboardCompanyItem offer = c;
        // Ratings are handed out from Bad upwards, so a round with a single company left makes
        // only a Bad offer.
        offer.recommendation = ratings.front();
        offer.dollarAmount = DrawPrice(offer.recommendation) * priceMultiplier;
        ratings.erase(ratings.begin());
        companyHistory.push_back(c);
        offers.push_back(offer);
    }
    // Without this second shuffle the Bad offer would come first every time.
    Utils::Shuffle(offers);
    return offers;
}

void Billboard::StartAdvertising() {
    UIBillboardClient* window = UIBillboardClient::singleton.get();
    if (!window || !window->currentCompany) return;
    // A reference and not a copy, so the window's currentCompany has to stay set until this method
    // ends.
    const BillboardCompanyItem& offer = *window->currentCompany;
    GameManager* gm = GameManager::singleton.get();
    if (gm && gm->pistolDeattachFx && client)
        engine::Instantiate(*gm->pistolDeattachFx, client->transform().position() + engine::Vector3{0, 1, 0},
                            engine::Quaternion::identity);
    // The capacity doubles as the campaign's total pay, since GetMoneyAmountPerInterval divides it
    // by the duration.
    if (bank) bank->capacity = offer.dollarAmount;
    // isAdvertisingInProgress is not touched here; the next Update derives it, and only then does
    // MoneyTick begin to pay.
    advertisingTimeLeft = AdvertisingSeconds;
    companyId = offer.id;
    if (LevelCache* cache = Profile::instance().levelCache()) ++cache->statistics.billboardAdCampaigns;
    if (onCampaignStarted) onCampaignStarted(offer);
}

// As an example, a capacity of 300 over 60 seconds would pay 5 per tick. The division is done in
// float, so small deals keep their fractions.
float Billboard::GetMoneyAmountPerInterval() const {
    return bank ? static_cast<float>(bank->capacity) / AdvertisingSeconds : 0.0f;
}

void Billboard::MoneyTick() {
    if (!isAdvertisingInProgress || !bank) return;
    const engine::Vector3 at = bank->moneySpawnLocation ? bank->moneySpawnLocation->position() : bank->transform().position();
    bank->SpawnMoney(at, GetMoneyAmountPerInterval(), false);
}

void Billboard::Save() {
    Profile& p = Profile::instance();
    LevelCache* cache = p.levelCache();
    if (!p.canSaveToCache || !cache || uniqueId.empty()) return;
    SaveObject& so = cache->GetOrSet(uniqueId);
    so.Add("advertisingTimeLeft", SaveObject::FloatText(advertisingTimeLeft));
    so.Add("companyId", std::to_string(companyId));
}

void Billboard::Load() {
    LevelCache* cache = Profile::instance().levelCache();
    if (!cache || uniqueId.empty()) return;
    SaveObject& so = cache->GetOrSet(uniqueId);
    // A damaged record must not start an endless campaign or point past the companies.
    if (SaveEntity* e = so.Get("advertisingTimeLeft")) {
        // Text without a number reads as 0, which means no campaign. The finite test has to come
        // first because clamp lets NaN through: its comparisons with NaN are all false.
        const float v = std::strtof(e->value.c_str(), nullptr);
        advertisingTimeLeft = std::isfinite(v) ? std::clamp(v, 0.0f, AdvertisingSeconds) : 0.0f;
    }
    if (SaveEntity* e = so.Get("companyId")) {
        const long v = std::strtol(e->value.c_str(), nullptr, 10);
        // An index outside the list falls back to the first company.
        companyId = v >= 0 && v < static_cast<long>(companies.size()) ? static_cast<int>(v) : 0;
    }
    // Set before the first Update, which needs it as the previous state to notice a restored
    // campaign running out.
    isAdvertisingInProgress = IsAdvertisingInProgress();
}

// The id and recommendation are not registered, since GetPotentialCompanies fills them in for each
// offer.
FORECOURT_TYPE(BillboardCompanyItem, BillboardCompanyItem) {
    t.Field("spriteLogo", &BillboardCompanyItem::spriteLogo);
    t.Field("spriteBillboard", &BillboardCompanyItem::spriteBillboard);
    t.Field("color", &BillboardCompanyItem::color).Doc("the face's colour during its campaign");
    t.Field("name", &BillboardCompanyItem::name);
    t.Field("dollarAmount", &BillboardCompanyItem::dollarAmount);
}

FORECOURT_TYPE(Billboard, engine::Behaviour) {
    t.Field("area", &Billboard::area).Doc("talk trigger, active only while a talk is possible");
    t.Field("imageBackground", &Billboard::imageBackground).Doc("the face");
    t.Field("textFace", &Billboard::textFace).Doc("advertiser's name on the face");
    t.Field("spriteDefaultAd", &Billboard::spriteDefaultAd);
    t.Field("colorDefaultAd", &Billboard::colorDefaultAd);
    t.Field("bank", &Billboard::bank).Doc("where campaigns pay; its capacity becomes the deal's price");
    t.Field("client", &Billboard::client);
    t.Field("companies", &Billboard::companies).Doc("at least one");
    t.Field("priceMultiplier", &Billboard::priceMultiplier).Doc("times every drawn price");
}

}  // namespace game
