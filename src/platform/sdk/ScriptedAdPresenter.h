#pragma once
#include <deque>
#include <map>
#include <vector>

#include "platform/sdk/IAdPresenter.h"
#include "platform/sdk/NameSet.h"

namespace engine {

// Answers ads by script and records what was asked. Untouched, every ad is ready and
// every video is watched to the end at once, which is the deterministic headless default.
class ScriptedAdPresenter : public IAdPresenter {
public:
    bool allReady = true;                 // readiness of positions without their own setting
    AdShowResult defaultResult;           // answer once the queued results are used up
    bool pageAnswer = false;              // what the player picks on any page
    bool holdResults = false;             // keep ads "on screen" until FinishHeld

    // Readiness of one position; native blocks waiting for it appear when it turns ready.
    void SetReady(const std::string& position, bool ready);
    // The next Play calls answer these, in order.
    void QueueResult(AdShowResult result) { queued.push_back(result); }
    // Ends every held ad with its scripted answer; returns how many ended.
    size_t FinishHeld();
    size_t heldCount() const { return held.size(); }

    bool IsShowing(const std::string& position) const { return showing.count(position) != 0; }
    bool IsWaiting(const std::string& position) const { return waiting.count(position) != 0; }

    std::vector<AdRequest> played;        // every Play, in order, while keepPlayed
    bool keepPlayed = true;               // off for the game's own, which answers for hours
    std::vector<SdkPage> pages;           // every page opened, in order

    bool IsReady(const AdRequest& ad) override;
    void Play(const AdRequest& ad, Function<void(AdShowResult)> done) override;
    void Show(const AdRequest& ad, const AdRect& rect) override;
    void Hide(const std::string& position) override;
    void OpenPage(SdkPage page, std::function<void(bool accepted)> closed) override;

private:
    bool ReadyAt(const std::string& position) const;

    std::map<std::string, bool> readiness;
    std::deque<AdShowResult> queued;
    std::vector<std::pair<AdShowResult, Function<void(AdShowResult)>>> held;
    NameSet showing;
    NameSet waiting;
};

}  // namespace engine
