#pragma once
#include <functional>
#include <string>
#include <utility>

#include "persistence/Profile.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {

// What the cash offer and the gift share: a window showing an amount, a "take it" button
// that appears two seconds late, and a button that takes it through a rewarded video.
// The component stays on an always-active object; `panel` is the window it shows.
class RewardWindow : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> money;
    engine::Ref<engine::Button> one;
    engine::Ref<engine::Button> doubleGet;
    int getMoney = 0;

    static constexpr float kMenuDelay = 2.0f;

    // Opens with a fresh amount, only during a run and never over itself.
    void Show();
    void ShowMenu();
    bool IsShown() const { return panel && panel->activeSelf(); }

protected:
    virtual const char* VideoPosition() const = 0;
    virtual int DrawAmount(int sceneId) const = 0;
    // Where the cash counts in the balance report.
    virtual EIncomeSource IncomeSource() const { return EIncomeSource::Offer; }
    void Hide();
    // Hides the strip, plays this window's video and, once watched, pays `times` the amount,
    // closes and runs `after`. A video not watched leaves the window open.
    void TakeByVideo(int times, void (*after)());

    // An amount from [lo, hi) of the first tier whose bound r does not exceed; tiers are
    // {bound, lo, hi} in rising bounds, the last one taking everything above.
    struct Tier {
        float bound;
        int lo, hi;
    };
    template <size_t N>
    static std::pair<int, int> Pick(const Tier (&tiers)[N], float r) {
        for (const Tier& t : tiers)
            if (r <= t.bound) return {t.lo, t.hi};
        return {tiers[N - 1].lo, tiers[N - 1].hi};
    }
};

}  // namespace game
