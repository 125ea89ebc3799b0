/*
 * Shows a list of offers page by page and reports the outcome through the two callbacks given to
 * Open. Open fills the state, Update redraws the visible page from it every frame, and paging only
 * changes that state. A talk ends in TakeOffer, which runs the take callback after its ad, or in
 * Close, which runs the close callback; both hide the panel, whose active state is what IsOpen
 * reads.
 */
#include "quests/UIBillboardClient.h"

#include "core/SoundManager.h"
#include "core/Vibration.h"
#include "persistence/GlobalGameConfig.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/sdk/QuarnKit.h"
#include "quests/Billboard.h"
#include "ui/ChannelCalls.h"

namespace game {

namespace {
// Accepts an unset object, so a scene may leave out parts of the window.
void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
engine::GameObject* ObjectOf(const engine::Ref<engine::Button>& b) { return b ? &b->gameObject() : nullptr; }
}  // namespace

void UIBillboardClient::Awake() {
    if (!singleton) singleton = this;
}

const char* UIBillboardClient::RecommendationText(EBillboardCompanyRecommendation r) {
    switch (r) {
        case EBillboardCompanyRecommendation::Good: return "不错";
        case EBillboardCompanyRecommendation::Perfect: return "完美";
        default: return "糟糕";
    }
}

bool UIBillboardClient::HasBestOfferCohort() {
    const std::string cohort = engine::QuarnKit::GetPlayerCohort();
    return cohort == GlobalGameConfig::IdABTestExtraAssistantBestOffer || cohort == GlobalGameConfig::IdABTestRushHourBestOffer;
}

void UIBillboardClient::Open(const std::vector<BillboardCompanyItem>& offers, std::function<void()> onTakeOffer,
                             std::function<void()> onClose) {
    currentOffer = 1;
    // companies stays whole for paging round and for the best-offer search; currentCompanies is
    // used up from the front.
    companies = offers;
    currentCompanies = offers;
    // With no offers the window still opens, but Update then leaves the offer's texts and images
    // as they were.
    if (currentCompanies.empty()) currentCompany.reset();
    else currentCompany = currentCompanies.front();
    onTakeOfferCallback = std::move(onTakeOffer);
    onCloseCallback = std::move(onClose);
    Show(panel.get(), true);
    ChannelCalls::OnShowAdPlaque("extra_fail");
    ChannelCalls::CheckAdReady(TakeOfferPlacement, ObjectOf(buttonTakeOffer));
    ChannelCalls::OnShowMSG("load_msg");
}

void UIBillboardClient::Update() {
    if (!IsOpen()) return;
    // Pages 1 and 2 show the next button; on page 3 it gives way to the best offer for the chosen
    // cohorts and to the close button for the rest. Those cohorts can still leave by walking out
    // of the billboard's area, which calls Close.
    const bool lastPage = currentOffer >= Billboard::MaxCompaniesPerPage;
    const bool best = lastPage && HasBestOfferCohort();
    Show(ObjectOf(buttonNextOffer), !lastPage);
    Show(bestOffer.get(), best);
    Show(ObjectOf(buttonClose), lastPage && !best);
    if (!currentCompany) return;
    const EBillboardCompanyRecommendation r = currentCompany->recommendation;
    if (textRecommendation) textRecommendation->text = RecommendationText(r);
    if (imageRecommendation)
        imageRecommendation->color = r == EBillboardCompanyRecommendation::Perfect ? colorBest
                                     : r == EBillboardCompanyRecommendation::Good  ? colorGood
                                                                                   : colorBad;
    if (textHeader)
        textHeader->text = "客户 (" + std::to_string(currentOffer) + "/" + std::to_string(Billboard::MaxCompaniesPerPage) + ")";
    if (imageLogo) {
        imageLogo->sprite = currentCompany->spriteLogo;
        imageLogo->color = currentCompany->color;  // the company's own colour stands for its artwork
    }
    if (textName) textName->text = currentCompany->name;
    if (textDollars) textDollars->text = std::to_string(currentCompany->dollarAmount);
    if (textTime) textTime->text = std::to_string(Billboard::AdvertisingDurationMinutes) + "分钟";
}

void UIBillboardClient::NextOffer() {
    if (currentCompanies.empty()) return;
    // A talk with fewer than three offers pages round them again, so no page is empty.
    if (currentCompanies.size() > 1) currentCompanies.erase(currentCompanies.begin());
    else currentCompanies = companies;
    // With offers A and B the pages read A, B, A; with a single offer all three pages show it.
    currentCompany = currentCompanies.front();
    // Has no cap of its own; Update hides the next button on page 3.
    ++currentOffer;
}

void UIBillboardClient::TakeOffer() {
    engine::Ref<UIBillboardClient> self(this);
    // The deal is settled in the callback and not on the press. The panel is hidden directly
    // instead of through Close, which would also run the close callback and put the client on
    // cooldown after a deal.
    ChannelCalls::OnShowAd(TakeOfferPlacement, [self] {
        UIBillboardClient* w = self.get();
        if (!w) return;
        if (w->onTakeOfferCallback) w->onTakeOfferCallback();
        SoundManager::Play(&SoundManager::upgradeSound);
        Vibration::Success();
        ChannelCalls::OnHideMSG("load_msg");
        Show(w->panel.get(), false);
    });
}

void UIBillboardClient::BestOffer() {
    engine::Ref<UIBillboardClient> self(this);
    engine::QuarnKit::ShowRewardedVideo([self](bool watched) {
        UIBillboardClient* w = self.get();
        if (!watched || !w) return;
        // Searches all offers of the talk, so a perfect one already paged past is found, and the
        // first one wins. With none, the company on show is kept.
        for (const BillboardCompanyItem& c : w->companies)
            if (c.recommendation == EBillboardCompanyRecommendation::Perfect) {
                w->currentCompany = c;
                break;
            }
        // The deal still goes through TakeOffer's own ad request after this video.
        w->TakeOffer();
    });
}

void UIBillboardClient::Close() {
    // The callback stays set, so a second Close would run it again; the billboard's area checks
    // IsOpen first for that reason.
    if (onCloseCallback) onCloseCallback();
    ChannelCalls::OnHideMSG("load_msg");
    Show(panel.get(), false);
}

FORECOURT_TYPE(UIBillboardClient, engine::Behaviour) {
    t.Field("panel", &UIBillboardClient::panel);
    t.Field("imageLogo", &UIBillboardClient::imageLogo);
    t.Field("textHeader", &UIBillboardClient::textHeader);
    t.Field("textName", &UIBillboardClient::textName);
    t.Field("textDollars", &UIBillboardClient::textDollars);
    t.Field("textTime", &UIBillboardClient::textTime);
    t.Field("textRecommendation", &UIBillboardClient::textRecommendation);
    t.Field("imageRecommendation", &UIBillboardClient::imageRecommendation).Doc("rating badge");
    t.Field("bestOffer", &UIBillboardClient::bestOffer);
    t.Field("buttonNextOffer", &UIBillboardClient::buttonNextOffer);
    t.Field("buttonTakeOffer", &UIBillboardClient::buttonTakeOffer);
    t.Field("buttonClose", &UIBillboardClient::buttonClose);
    t.Field("colorBad", &UIBillboardClient::colorBad);
    t.Field("colorGood", &UIBillboardClient::colorGood);
    t.Field("colorBest", &UIBillboardClient::colorBest);
    t.Method("Close", &UIBillboardClient::Close);
    t.Method("TakeOffer", &UIBillboardClient::TakeOffer);
    t.Method("NextOffer", &UIBillboardClient::NextOffer);
    t.Method("BestOffer", &UIBillboardClient::BestOffer);
}

}  // namespace game
