#pragma once
#include <functional>
#include <optional>

#include "persistence/LevelCache.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

// One row of the quest window: the quest's text, its progress or "完成", and the claim
// buttons once it is done.
class UISlotQuest : public engine::Behaviour {
public:
    engine::Ref<engine::Text> textName, textProgress, textDollarReward;
    engine::Ref<engine::GameObject> button, doubleGet, progressObj;
    engine::Ref<engine::Image> imageProgress;  // optional fill of the progress bar
    std::optional<QuestItem> item;

    static constexpr const char* AdPlacement = "buff_mfzs";

    void Update() override;
    void Claim();
    void DoubleClaim();

    // Pays `item` times `factor` if it is still active and claimable; false otherwise.
    static bool ClaimItem(const QuestItem& item, int factor);

    // Told of every claim with the reward before the income boost; for run reports.
    static inline std::function<void(const QuestItem&, int reward)> onClaimed;
};

}  // namespace game
