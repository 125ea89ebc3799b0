#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "persistence/ICacheEntity.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/ui/TextMesh.h"
#include "quests/BillboardCompanyItem.h"

namespace game {

class Bank;
class BillboardArea;
class BillboardClient;

// A bought billboard: its client offers advertising deals, and a deal taken runs a campaign
// that pays the deal's price into the billboard's own bank over fifteen minutes. The
// campaign's time and company are saved; the offer history and the talk cooldown are not.
class Billboard : public engine::Behaviour, public ICacheEntity {
public:
    static constexpr int ClientCooldownSeconds = 15;
    static constexpr int MaxCompaniesPerPage = 3;
    static constexpr int AdvertisingDurationMinutes = 15;
    static constexpr float AdvertisingSeconds = AdvertisingDurationMinutes * 60.0f;
    // Lowest price and the bound below which prices are drawn.
    static inline std::array<int, 2> badOfferPriceRange{5000, 8000};
    static inline std::array<int, 2> goodOfferPriceRange{8001, 11000};
    static inline std::array<int, 2> perfectOfferPriceRange{11001, 14000};

    engine::Ref<BillboardArea> area;
    engine::Ref<engine::Renderer> imageBackground;  // the face
    engine::Ref<engine::TextMesh> textFace;         // the advertiser's name on the face
    std::string spriteDefaultAd;
    engine::Color colorDefaultAd = engine::Color::white;
    engine::Ref<Bank> bank;
    engine::Ref<BillboardClient> client;
    std::vector<BillboardCompanyItem> companies;
    int priceMultiplier = 1;

    std::vector<BillboardCompanyItem> companyHistory;
    float clientCooldownTimeLeft = 0.0f;
    float advertisingTimeLeft = 0.0f;
    bool isAdvertisingInProgress = false;
    int companyId = 0;
    std::string faceSprite;  // the picture the face shows now

    void Start() override;
    void Update() override;

    std::vector<BillboardCompanyItem> GetPotentialCompanies();
    void StartAdvertising();
    void StartClientCooldown() { clientCooldownTimeLeft = static_cast<float>(ClientCooldownSeconds); }
    bool IsAdvertisingInProgress() const { return advertisingTimeLeft > 0.0f; }
    bool IsClientOnCooldown() const { return clientCooldownTimeLeft > 0.0f; }
    float GetMoneyAmountPerInterval() const;
    std::string GetFormattedClientCooldownTime() const;
    std::string GetFormattedAdvertisingTime() const;
    // What the client's bubble says now.
    std::string GetSpeechText() const;
    // A price for `rating`, before the multiplier.
    static int DrawPrice(EBillboardCompanyRecommendation rating);

    // Told of every campaign started; for run reports.
    static inline std::function<void(const BillboardCompanyItem&)> onCampaignStarted;

    void Save() override;
    void Load() override;
    engine::GameObject* GetSceneObject() override { return &gameObject(); }

private:
    void MoneyTick();
    void ShowFace();
    bool HasBankMoney() const;
    std::string uniqueId;
};

}  // namespace game
