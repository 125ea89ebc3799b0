#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Button;
}

#include "bot/KeptList.h"
#include "persistence/Enums.h"
#include "ui/UIPanelWindow.h"
#include "platform/math/Vector3.h"

namespace game {

class BarrelUpgradeArea;
class BaseBuildArea;
class CustomerUpgradeArea;
class PeopleFitItem;
class UpgradeArea;
class UIPanelWindow;
class UISlotUpgrade;
class WindowPadArea;
struct PeopleInfo;

// What the bot weighs before it spends on the station instead of the next build spot.
struct ShopSituation {
    int dollars = 0;
    float incomePerSecond = 0.0f;  // over the last minute
    int nextSpotLeft = -1;         // still owed on the cheapest offered build spot; -1 when none is left
    int spentSinceBuild = 0;       // on upgrades since the last spot was built
    int pumps = 0;                 // pumps that serve cars
    int tanks = 0;
    int pumpAssistants = 0;
    int oilAssistants = 0;
    float haulShare = 0.0f;        // share of the bot's recent time spent carrying barrels
};

// The bot's shopping: hires staff and buys level-wide upgrades when they pay off, by walking
// onto the window's pad (or pressing the HUD's staff button) and pressing the slot's button
// like a person would.
class UpgradeShopping {
public:
    using SteerFn = std::function<void(const engine::Vector3& target, float arriveWithin)>;

    // True while it is busy (walking to a pad or buying); `goal` says what it does.
    // `haulShare` is the share of the bot's recent time spent on barrels.
    bool Step(std::string& goal, const SteerFn& steer, float haulShare);

    // The money rule. A spot whose price is at most NearSeconds of income away keeps every
    // dollar; otherwise the bot may spend up to BudgetSeconds of income between two builds
    // (HireSeconds for staff, who pay for themselves within a minute or two), so shopping
    // never pushes the next build back by more than that.
    static constexpr float NearSeconds = 40.0f;
    static constexpr float BudgetSeconds = 30.0f;
    static constexpr float HireSeconds = 60.0f;
    static constexpr float HireNearSeconds = 15.0f;
    // Dollars one paid purchase may cost now.
    static int Budget(const ShopSituation& s, bool hire = false);
    // Whether the upgrade does something for the station as it stands.
    static bool PaysOff(EUpgradeType type, const ShopSituation& s);
    // The slot of `window` to buy next: staff first, then the cheapest (a video costs
    // nothing); null when none pays off or fits the budget.
    UISlotUpgrade* Wanted(const UIPanelWindow& window, const ShopSituation& s);

    // Where to head for on the way from `from` to `to`: beside a pump's nozzle pad that lies
    // on the straight line (stepping on it would take the nozzle), else `to` itself.
    static engine::Vector3 Approach(const engine::Vector3& from, const engine::Vector3& to);

private:
    // The slots of a window, looked for again only once the hierarchy changed.
    const std::vector<engine::Ref<UISlotUpgrade>>& SlotsOf(const UIPanelWindow& window);
    ShopSituation Observe(float haulShare);
    bool CoolingDown(EUpgradeType type) const;
    // The roster item whose next level-up to take: videos first, then the cheapest paid one.
    PeopleFitItem* WantedLevelUp(const ShopSituation& s) const;
    static const PeopleInfo* FindStaff(EUpgradeType type);
    static const char* NameOf(EUpgradeType type);
    // Walks onto the pad until its window is open; true once it is.
    bool Reach(const WindowPadArea& pad, const UIPanelWindow& window, std::string& goal, const SteerFn& steer);
    // Presses a buy button; `probe` reads what the purchase changes, to tell later whether it worked.
    void Press(engine::Button* button, EUpgradeType type, int price, const ShopSituation& s, std::function<int()> probe);

    int restFrames_ = 0;
    int idleOnPadFrames_ = 0;
    int stepOffFrames_ = 0;
    int unpressableFrames_ = 0;
    // Earnings sampled once a game second, for the income over the last minute.
    std::vector<std::pair<float, long long>> earnings_;  // shifted in place, as a deque would allocate
    int builtSpots_ = -1;
    int spentSinceBuild_ = 0;
    // A press that bought nothing (a video that failed, a window that closed): that slot
    // rests a while so the bot does not keep asking.
    struct Pressed {
        EUpgradeType type;
        int before;
        int waitFrames;
        int price;
        std::function<int()> probe;
    };
    bool checkPress_ = false;
    Pressed lastPress_{};
    std::map<EUpgradeType, float> coolUntil_;
    engine::Ref<UIPanelWindow> hudWindow_;  // the HUD window the bot opened

    // Lists kept between frames so a step allocates nothing.
    struct Shop {
        UIPanelWindow* window;
        WindowPadArea* pad;  // null: a HUD button opens it
    };
    struct Slots {
        const UIPanelWindow* window;
        uint64_t stamp;  // the window's subtreeStamp when the slots were listed
        std::vector<engine::Ref<UISlotUpgrade>> slots;
    };
    std::vector<Shop> shops_;
    std::vector<Slots> slots_;
    KeptList<UpgradeArea> generalPadList_;
    KeptList<BarrelUpgradeArea> barrelPadList_;
    KeptList<CustomerUpgradeArea> customerPadList_;
    KeptList<BaseBuildArea> spotList_;
    std::vector<BaseBuildArea*> spots_;
    std::vector<UpgradeArea*> generalPads_;
    std::vector<BarrelUpgradeArea*> barrelPads_;
    std::vector<CustomerUpgradeArea*> customerPads_;
    std::vector<UISlotUpgrade*> found_;
};

}  // namespace game
