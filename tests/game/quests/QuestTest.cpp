/*
 * Checks the quests of a level: how batches rotate with the wall clock, how progress is read from
 * the level's counters, and how the quest window pays rewards. The fixture supplies ten templates
 * with a target of 20 and a reward of 150, and a clock that moves only when a test changes now. A
 * test sets the clock or a counter and then runs a frame, in which the manager and the window pick
 * up the change. Active quests and counters live in the level cache, so tests write to it directly
 * instead of playing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "QuestFixture.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

using T = EQuestType;

class QuestTest : public fixtures::QuestFixture {};

TEST_F(QuestTest, ABatchOfFiveGivesThreeQuestsAndARotationRestartsEveryCounter) {
    // Five types are listed but only three quests may be active at a time.
    MakeLevel({{T::VehiclesFilledUp, T::OilTanksFilledUp, T::TotalUpgrades, T::GasKiosksBuilt, T::OilTanksBuilt}});
    Frames();
    EXPECT_EQ(Cache().quests.active.size(), 3u);
    EXPECT_EQ(Cache().quests.timeUntilNext, now + 43200);
    // Gives each counter a value other than zero, so one that the rotation forgets would show up,
    // even if no active quest uses it.
    for (const LevelStatistics::Counter& c : LevelStatistics::Counters()) Cache().statistics.*c.member = 9;

    // 43200 s are 12 hours. Now the clock stands exactly at the due time, and rotation needs it to
    // be later, so the counters keep their 9 until one more second passes.
    now += 43200;
    Frames();
    EXPECT_EQ(Cache().quests.active.size(), 3u);  // not yet: the time must be passed
    EXPECT_EQ(Cache().statistics.vehiclesFilledUp, 9);
    now += 1;
    Frames();
    for (const LevelStatistics::Counter& c : LevelStatistics::Counters())
        EXPECT_EQ(Cache().statistics.*c.member, 0) << c.name;
    EXPECT_EQ(Cache().quests.active.size(), 3u);
}

TEST_F(QuestTest, BatchesAreUsedInTurnFromTheFirstAndSkipTypesWithoutTemplates) {
    // The templates cover types 0 to 9. Type 42 has none and must be left out without spoiling the
    // rest of its batch.
    MakeLevel({{T::VehiclesFilledUp}, {T::DieselVehiclesFilledUp, static_cast<T>(42)}, {T::AirplanesFilledUp}});
    std::vector<std::vector<T>> seen;
    // Four rounds over three batches show that the first one comes again after the last.
    for (int i = 0; i < 4; ++i) {
        Frames();
        seen.push_back(ActiveTypes());
        // One second past the due time, because reaching it exactly does not rotate.
        now = Cache().quests.timeUntilNext + 1;
    }
    EXPECT_EQ(seen, (std::vector<std::vector<T>>{{T::VehiclesFilledUp}, {T::DieselVehiclesFilledUp}, {T::AirplanesFilledUp},
                                                 {T::VehiclesFilledUp}}));
}

TEST_F(QuestTest, TheShortCohortRotatesEveryThreeHoursAndAClockSetBackDelaysIt) {
    MakeLevel({{T::VehiclesFilledUp}}, "3 Hour Quest Reset");
    Frames();
    // Kept for later, since the due time must stay the same while the clock runs behind it.
    const int due = Cache().quests.timeUntilNext;
    EXPECT_EQ(due, now + 10800);
    EXPECT_EQ(manager->GetFormattedTime(), "03:00:00");
    Cache().statistics.vehiclesFilledUp = 5;
    // The clock reads 86399 s before the due time. The quests must neither rotate nor get a new
    // due time, so the player just waits longer.
    now = due - 86400 + 1;  // three hours of play on a clock turned back a day
    Frames();
    EXPECT_EQ(Cache().quests.timeUntilNext, due);
    EXPECT_EQ(Cache().statistics.vehiclesFilledUp, 5);
    now = due + 1;
    Frames();
    EXPECT_EQ(Cache().statistics.vehiclesFilledUp, 0);
}

TEST_F(QuestTest, ProgressNamesAndClaimability) {
    MakeLevel({{T::VehiclesFilledUp}});
    Frames();
    // The item is a copy taken once, yet its progress follows the counters, because it looks them
    // up in the cache when asked.
    const QuestItem q = Cache().quests.active.at(0);
    EXPECT_EQ(q.GetName(), "Do 20");
    struct Case {
        int counter;
        const char* progress;
        bool claimable;
    } cases[] = {{0, "0/20", false}, {7, "7/20", false}, {20, "20/20", true}, {25, "20/20", true}};
    for (const Case& c : cases) {
        Cache().statistics.vehiclesFilledUp = c.counter;
        EXPECT_EQ(q.GetProgress(), c.progress) << c.counter;
        EXPECT_EQ(q.IsClaimable(), c.claimable) << c.counter;
        EXPECT_EQ(manager->HasClaimable(), c.claimable) << c.counter;
    }
}

// The window with one row template; rows appear under Content.
class QuestWindowTest : public fixtures::QuestFixture {
protected:
    // Wires the window while it is inactive, as its parts must be set before it wakes. The row
    // template lies beside Content and not in it, so Rows does not count it.
    UIQuests* MakeWindow() {
        engine::GameObject* go = engine::GameObject::Create("QuestWindow");
        go->SetActive(false);
        window = go->AddComponent<UIQuests>();
        auto child = [](engine::GameObject* parent, const char* name) {
            engine::GameObject* c = engine::GameObject::Create(name);
            c->transform().SetParent(&parent->transform(), false);
            return c;
        };
        engine::GameObject* panel = child(go, "Panel");
        window->panel = panel;
        window->textTimer = child(panel, "Timer")->AddComponent<engine::Text>();
        window->content = &child(panel, "Content")->transform();
        engine::GameObject* row = child(panel, "Row");
        row->SetActive(false);
        UISlotQuest* slot = row->AddComponent<UISlotQuest>();
        slot->textName = child(row, "Name")->AddComponent<engine::Text>();
        slot->textProgress = child(row, "Progress")->AddComponent<engine::Text>();
        slot->textDollarReward = child(row, "Reward")->AddComponent<engine::Text>();
        slot->button = child(row, "Claim");
        slot->doubleGet = child(row, "Double");
        slot->progressObj = child(row, "Bar");
        window->slotTemplate = slot;
        panel->SetActive(false);
        go->SetActive(true);
        return window;
    }
    // Returns the live rows. A destroyed row can still be among the children for a while, so those
    // are skipped.
    std::vector<UISlotQuest*> Rows() {
        std::vector<UISlotQuest*> out;
        for (engine::Transform* t : window->content->children())
            if (!t->IsDestroyed()) out.push_back(t->gameObject().GetComponent<UISlotQuest>());
        return out;
    }
    UIQuests* window = nullptr;
};

TEST_F(QuestWindowTest, RowsShowProgressUntilDoneAndTheLastClaimLeavesTheWindowEmptyWhileTheTimerRuns) {
    MakeLevel({{T::VehiclesFilledUp, T::TotalUpgrades}});
    MakeWindow();
    Frames();
    window->Open();
    EXPECT_TRUE(Cache().hasOpenedQuests);
    Cache().statistics.vehiclesFilledUp = 7;
    Frames(2);
    ASSERT_EQ(Rows().size(), 2u);
    UISlotQuest* vehicles = nullptr;
    // Looks the row up by its quest type, since the order of the rows is not part of the check.
    for (UISlotQuest* r : Rows())
        if (r->item && r->item->type == T::VehiclesFilledUp) vehicles = r;
    ASSERT_NE(vehicles, nullptr);
    EXPECT_EQ(vehicles->textProgress->text, "7/20");
    EXPECT_EQ(vehicles->textDollarReward->text, "150");
    EXPECT_FALSE(vehicles->button->activeSelf());
    EXPECT_TRUE(vehicles->progressObj->activeSelf());

    Cache().statistics.vehiclesFilledUp = 25;
    Cache().statistics.totalUpgrades = 20;
    Frames();
    EXPECT_EQ(vehicles->textProgress->text, "完成");
    EXPECT_TRUE(vehicles->button->activeSelf());
    EXPECT_TRUE(vehicles->doubleGet->activeSelf());
    EXPECT_FALSE(vehicles->progressObj->activeSelf());

    const int before = Profile::instance().dollars;
    // Rows returns its own list, so claiming may remove rows from the window without disturbing
    // this loop.
    for (UISlotQuest* r : Rows()) r->Claim();
    Frames(2);
    // Two quests at 150 each. The counter at 25 earns nothing extra.
    EXPECT_EQ(Profile::instance().dollars, before + 300);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(window->textTimer->text, "12:00:00");
    // 43200 - 61 leaves 43139 s, which is 11:58:59. The list stays empty because claimed quests
    // are replaced only at the next rotation.
    now += 61;
    Frames();
    EXPECT_EQ(window->textTimer->text, "11:58:59");
    EXPECT_TRUE(Rows().empty());
}

TEST_F(QuestWindowTest, ADoubleClaimPaysTwiceTheRewardOnceAndTheDoubleIncomeBoostDoublesIt) {
    MakeLevel({{T::VehiclesFilledUp}});
    Frames();
    UISlotQuest& slot = *engine::GameObject::Create("Row")->AddComponent<UISlotQuest>();
    // The reward of 150 doubled by the video is 300. An income factor of 2 doubles it again to
    // 600.
    for (int factor : {1, 2}) {
        Profile::incomeFactor = [factor] { return factor; };
        // Puts the quest back for each factor, since a claim takes it off the active list.
        Cache().quests.active = {manager->quests.at(0)};
        Cache().statistics.vehiclesFilledUp = 20;
        slot.item = Cache().quests.active.at(0);
        const int before = Profile::instance().dollars;
        slot.DoubleClaim();
        Frames(2);
        // These late presses must add nothing. The balance below is compared with the one from
        // before the first claim, so a second payment would show.
        slot.Claim();  // the other button of the same row
        slot.DoubleClaim();
        Frames(2);
        EXPECT_EQ(Profile::instance().dollars - before, 300 * factor);
        EXPECT_TRUE(Cache().quests.active.empty());
    }
}

TEST_F(QuestWindowTest, AFailedVideoGrantsNothing) {
    MakeLevel({{T::VehiclesFilledUp}});
    // The presenter now fails its videos, so the double claim gets no reward to pay out.
    presenter.defaultResult = engine::AdShowResult::Failed();
    Frames();
    Cache().statistics.vehiclesFilledUp = 20;
    UISlotQuest& slot = *engine::GameObject::Create("Row")->AddComponent<UISlotQuest>();
    slot.item = Cache().quests.active.at(0);
    const int before = Profile::instance().dollars;
    slot.DoubleClaim();
    Frames(2);
    EXPECT_EQ(Profile::instance().dollars, before);
    // The quest stays active with its counter at the target, so the failed video costs the player
    // nothing.
    EXPECT_EQ(Cache().quests.active.size(), 1u);
}

}  // namespace
}  // namespace game
