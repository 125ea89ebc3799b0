#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "quests/BillboardCompanyItem.h"

namespace game {

// The billboard client's offer window: one offer per page, three pages, a deal taken by
// video, and for some cohorts a video that jumps to the best offer.
class UIBillboardClient : public engine::Behaviour {
public:
    static inline engine::Ref<UIBillboardClient> singleton;

    static constexpr const char* TakeOfferPlacement = "fast_mfzs";

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Image> imageLogo;
    engine::Ref<engine::Text> textHeader, textName, textDollars, textTime, textRecommendation;
    engine::Ref<engine::Image> imageRecommendation;
    engine::Ref<engine::GameObject> bestOffer;
    engine::Ref<engine::Button> buttonNextOffer, buttonTakeOffer, buttonClose;
    engine::Color colorBad = engine::Color::red, colorGood = engine::Color::yellow, colorBest = engine::Color::green;

    std::optional<BillboardCompanyItem> currentCompany;
    std::vector<BillboardCompanyItem> companies;         // every offer of this talk
    std::vector<BillboardCompanyItem> currentCompanies;  // not paged past yet; the shown one first
    int currentOffer = 1;
    std::function<void()> onTakeOfferCallback, onCloseCallback;

    void Awake() override;
    void Update() override;

    void Open(const std::vector<BillboardCompanyItem>& offers, std::function<void()> onTakeOffer,
              std::function<void()> onClose);
    void Close();
    void TakeOffer();
    void NextOffer();
    void BestOffer();
    bool IsOpen() const { return panel && panel->activeSelf(); }

    static const char* RecommendationText(EBillboardCompanyRecommendation r);
    // Cohorts that see the best-offer button.
    static bool HasBestOfferCohort();
};

}  // namespace game
