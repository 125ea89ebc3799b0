#pragma once
#include <utility>

#include "monetization/RewardWindow.h"

namespace game {

// The timed cash offer: every interval of a run a window offers a random amount, taken once
// (with an interstitial) or doubled after a rewarded video. The interval is 40 s unless the
// remote value "jg" gives a positive number of seconds.
class GetMoney : public RewardWindow {
public:
    static inline engine::Ref<GetMoney> singleton;

    static constexpr float kDefaultInterval = 40.0f;
    static constexpr float kStartDelay = 2.0f;
    float interval = kDefaultInterval;  // the period in use

    void Awake() override;
    void Start() override;

    void OnClickOne();
    void OnClickDouble();

    static int GetRandMoneyByScene(int sceneId);
    // The [lo, hi) range a draw r in 0..1 picks in that scene.
    static std::pair<int, int> RangeByScene(int sceneId, float r);

protected:
    const char* VideoPosition() const override;
    int DrawAmount(int sceneId) const override { return GetRandMoneyByScene(sceneId); }

private:
    void Repeat(float seconds);
};

}  // namespace game
