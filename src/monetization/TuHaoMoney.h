#pragma once
#include <functional>

#include "monetization/RewardWindow.h"

namespace game {

// The timed gift the HUD opens when its countdown ends: paid only after a rewarded video;
// declining shows an interstitial instead. Either way the HUD counts the gift and starts
// the next countdown.
class TuHaoMoney : public RewardWindow {
public:
    static inline engine::Ref<TuHaoMoney> singleton;
    // Set by the HUD: counts the gift and restarts its countdown.
    static inline std::function<void()> onClickTuhaoTime;

    void Awake() override;

    void OnClickOne();
    void OnClickDouble();

    static int GetRandMoneyByScene(int sceneId);

protected:
    const char* VideoPosition() const override;
    int DrawAmount(int sceneId) const override { return GetRandMoneyByScene(sceneId); }
    EIncomeSource IncomeSource() const override { return EIncomeSource::Gift; }

private:
    static void ReportToHud();
};

}  // namespace game
