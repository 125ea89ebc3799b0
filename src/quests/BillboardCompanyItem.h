#pragma once
#include <string>

#include "platform/math/Color.h"
#include "platform/reflect/Enum.h"

namespace game {

FORECOURT_ENUM(EBillboardCompanyRecommendation, Bad = 0, Good = 1, Perfect = 2)

// A company that advertises on the billboard, and also one offer made to the player.
struct BillboardCompanyItem {
    std::string spriteLogo;       // shown in the offer window
    std::string spriteBillboard;  // the campaign's picture on the billboard
    // Our renderer draws no pictures on models, so the face also takes the company's
    // colour and name while its campaign runs.
    engine::Color color = engine::Color::white;
    std::string name;  // identity for the offer history
    int id = 0;        // in an offer: the company's index on the billboard
    EBillboardCompanyRecommendation recommendation = EBillboardCompanyRecommendation::Bad;
    int dollarAmount = 100;
};

}  // namespace game
