#pragma once
#include <functional>
#include <string>
#include <vector>

#include "bot/KeptList.h"
#include "platform/math/Vector3.h"

namespace game {

class Billboard;

// The bot's quests and billboard deals, pressed on screen like a person would: it opens the
// quest window from the HUD when a quest is done and claims it (by video when offered), and
// walks to a billboard's client when a talk is possible and takes the deal.
class QuestClaiming {
public:
    using SteerFn = std::function<void(const engine::Vector3& target, float arriveWithin)>;

    // True while the quest window holds the bot.
    bool ClaimQuests(std::string& goal);
    // True while it walks to a client or reads an offer.
    bool TakeDeals(std::string& goal, const SteerFn& steer);

private:
    int readFrames_ = 0;  // a moment to look at a window before pressing
    int offerFrames_ = 0;
    KeptList<Billboard> billboardList_;
    std::vector<Billboard*> billboards_;  // looked up every frame, kept for its memory
};

}  // namespace game
