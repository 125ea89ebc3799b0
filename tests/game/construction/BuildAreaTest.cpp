/*
 * Puts build spots under a player and checks what they charge, save, restore and show. A test
 * makes a spot, wakes it, places the player and lets ticks pass; each tick moves money from the
 * profile to the spot until nothing is left and the content appears. A save written before the
 * spot wakes takes the other path, on which it comes back part paid or already built. Profile,
 * level cache and player are shared by the spots of a test, so loops over cases flush the profile
 * and move the player away between cases.
 */
#include <algorithm>

#include "construction/BuildArea.h"
#include "construction/SafeArea.h"
#include "construction/ShopBuildArea.h"
#include "construction/TankBuildArea.h"
#include "game/construction/BuildFixture.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/Sdk.h"

using namespace game;
using engine::Vector3;

namespace {

class BuildAreaTest : public fixtures::BuildFixture {};

// The amount left and the balance are both given, so a case also fails when the spot and the purse
// disagree about what was paid.
struct PaymentCase {
    const char* name;
    int cost;
    int startLeft;  // 0: the full cost
    int dollars;
    int ticks;
    int expectLeft;
    bool expectBuilt;
    int expectDollars;
};

// The cases fit an instalment of cost / 18 in whole dollars: 100 gives 5, 1000 gives 55 and 17
// gives 0, which never lowers the amount. With less than two instalments left, the tick takes
// everything: after 17 of 55, 1000 has 65 left and the eighteenth pays 65.
TEST_F(BuildAreaTest, StandingStillPaysOneInstalmentPerTickAndTheLastTakesTheRest) {
    const PaymentCase cases[] = {
        {"100 in instalments of 5: 19 leave one", 100, 0, 1000, 19, 5, false, 905},
        {"100: the twentieth builds", 100, 0, 1000, 20, 0, true, 900},
        {"1000: 17 of 55 leave 65", 1000, 0, 5000, 17, 65, false, 4065},
        {"1000: then one of 65", 1000, 0, 5000, 18, 0, true, 4000},
        {"7 left against 5 pays 7", 90, 7, 100, 1, 0, true, 93},
        {"3 dollars against 5 pay 3 and stop", 100, 0, 3, 5, 97, false, 0},
        {"a cost below 18 can never be paid", 17, 0, 100, 5, 17, false, 100},
    };
    for (const PaymentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the case on a new profile; the balance has to be set after this, not before.
        Profile::Flush();
        Profile::instance().dollars = c.dollars;
        // The case's index places the spots 10 units apart, so the player stands on just one of
        // them.
        Vector3 at(static_cast<float>(&c - cases) * 10.0f, 0, 0);
        BaseBuildArea* spot = MakeSpot(std::string("Spot ") + c.name, at, c.cost);
        Wake(*spot);
        if (c.startLeft) spot->amountLeft = c.startLeft;
        StandAt(at);
        Ticks(c.ticks);
        EXPECT_EQ(spot->amountLeft, c.expectLeft);
        EXPECT_EQ(spot->isBuilt, c.expectBuilt);
        EXPECT_EQ(spot->content->activeSelf(), c.expectBuilt);
        EXPECT_EQ(Profile::instance().dollars, c.expectDollars);
        // Steps off and runs a frame, so that this spot has let go of the player before the next
        // case.
        StandAt({0, 0, -10});
        world.Step(0.1f);
    }
}

TEST_F(BuildAreaTest, WalkingAcrossPaysNothingAndPaymentStartsOnceThePlayerStops) {
    Profile::instance().dollars = 1000;
    BaseBuildArea* spot = MakeSpot("Spot", {0, 0, 0}, 100);
    Wake(*spot);
    world.Step(0.02f);
    gm->Play();
    StandAt({-1.5f, 0, 0});
    input->direction = Vector3(1, 0, 0);
    world.RunSeconds(1.4f, 0.02f);  // 4 units, across the 2-unit spot and off it
    // Proves the walk really crossed the spot, which spans -1 to 1; otherwise an unpaid spot would
    // show nothing.
    ASSERT_GT(player->transform().position().x, 2.0f);
    EXPECT_EQ(spot->amountLeft, 100);
    EXPECT_TRUE(player->interaction->buildAreas.empty());

    StandAt({0, 0, 0});
    input->direction = Vector3(0.01f, 0, 0);
    // Much longer than the 0.12 seconds that bring a payment below, so it is the movement that
    // holds payment back, not a lack of time.
    world.RunSeconds(0.3f, 0.02f);
    EXPECT_EQ(spot->amountLeft, 100) << "still moving, however slowly";
    input->direction = Vector3::zero;
    // Long enough for one instalment of 5 but not for two.
    world.RunSeconds(0.12f, 0.02f);
    EXPECT_EQ(spot->amountLeft, 95);
}

TEST_F(BuildAreaTest, TwoSpotsUnderThePlayerAreEachPaidEveryTick) {
    Profile::instance().dollars = 1000;
    BaseBuildArea* a = MakeSpot("A", {0, 0, 0}, 100);
    BaseBuildArea* b = MakeSpot("B", {0.5f, 0, 0}, 1000);
    Wake(*a);
    Wake(*b);
    // Within reach of both spots, whose centres are at 0 and 0.5. Three ticks take 3 * 5 = 15 for
    // A and 3 * 55 = 165 for B, each at its own rate.
    StandAt({0.25f, 0, 0});
    Ticks(3);
    EXPECT_EQ(a->amountLeft, 85);
    EXPECT_EQ(b->amountLeft, 835);
    EXPECT_EQ(Profile::instance().dollars, 1000 - 15 - 165);
}

TEST_F(BuildAreaTest, APartPaidSpotIsSavedAndComesBackWithItsAmountLeft) {
    Profile::instance().dollars = 1000;
    BaseBuildArea* spot = MakeSpot("L.Spot", {0, 0, 0}, 100);
    Wake(*spot);
    StandAt({0, 0, 0});
    Ticks(4);
    // Four instalments of 5 bring 100 down to 80, and the save already holds this while the spot
    // is unfinished. Values are stored as text, with "0" for not built.
    EXPECT_EQ(cache().GetOrSet("L.Spot").Get("amountLeft")->value, "80");
    EXPECT_EQ(cache().GetOrSet("L.Spot").Get("isBuilt")->value, "0");

    BaseBuildArea* again = MakeSpot("L.Again", {20, 0, 0}, 100);
    // Must be written before Wake, which is when the spot picks up its saved state.
    Saved("L.Again", "0", "35");
    Wake(*again);
    world.Step(0.1f);
    EXPECT_EQ(again->amountLeft, 35);
    EXPECT_FALSE(again->isBuilt);
    EXPECT_TRUE(again->buildPrice->gameObject().activeSelf());
    EXPECT_EQ(again->buildPrice->textAmount->text, "35");
}

// A purchase and a restore of each variant: both run the listeners and the unlock event; only
// the purchase counts, shows the effect and buzzes.
TEST_F(BuildAreaTest, ARestoredSpotRunsItsListenersAgainWithoutEffectOrStatistics) {
    // The unlock events are counted through the Sdk, so it is configured here and reset at the end
    // of the test.
    engine::SdkConfig config;
    std::string error;
    ASSERT_TRUE(engine::Sdk::Configure(config, error)) << error;
    engine::GameObject* fx = engine::GameObject::Create("BuildFx");
    // The effect object stays inactive and serves as a model: a purchase adds one copy, which the
    // count of Transforms reveals.
    fx->SetActive(false);
    gm->buildFx = fx;
    struct Case {
        const char* name;
        bool restored;
        bool tank;
    };
    const Case cases[] = {{"pump bought", false, false}, {"pump restored", true, false},
                          {"tank bought", false, true}, {"tank restored", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Profile::Flush();
        Profile::instance().dollars = 100;
        Profile::instance().settings.useVibrations = true;
        engine::RecordingHapticsSink haptics;
        const std::string id = std::string("L.") + c.name;
        Vector3 at(static_cast<float>(&c - cases) * 10.0f, 0, 0);
        BaseBuildArea* spot = c.tank ? static_cast<BaseBuildArea*>(MakeSpot<TankBuildArea>(id, at, 100))
                                     : static_cast<BaseBuildArea*>(MakeSpot<BuildArea>(id, at, 100));
        engine::GameObject* linked = engine::GameObject::Create("Linked");
        linked->SetActive(false);
        engine::GameObject* replaced = engine::GameObject::Create("Replaced");
        spot->linkedObjects.push_back(linked);
        spot->deactivatedLinkedObjects.push_back(replaced);
        int calls = 0;
        spot->onBuild.AddListener([&] { ++calls; });
        // Both counts are taken before Wake, because a restored spot may build as soon as it
        // wakes. Inactive objects are included, so switching objects on or off does not change the
        // number.
        const size_t fxBefore = world.FindObjectsOfType<engine::Transform>(true).size();
        const size_t eventsBefore = engine::Sdk::analytics().eventCount();
        // A restored spot is saved as built and the player stays away; a bought one has no save
        // and needs the player on it.
        if (c.restored) Saved(id, "1", "0");
        else StandAt(at);
        Wake(*spot);
        // 100 in instalments of 5 takes 20 ticks, while a restore has to be done after one.
        Ticks(c.restored ? 1 : 20);
        ASSERT_TRUE(spot->isBuilt);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(spot->content->activeSelf());
        EXPECT_TRUE(linked->activeSelf());
        EXPECT_FALSE(replaced->activeSelf());
        EXPECT_FALSE(spot->buildPrice->gameObject().activeSelf());
        EXPECT_EQ(engine::Sdk::analytics().eventCount(), eventsBefore + 1) << "the unlock event, also on restores";
        // The one number that separates the two paths: counters, effect and haptics expect 1 after
        // a purchase and 0 after a restore. The profile is new in each case, so nothing adds up
        // from one case to the next.
        const int counted = c.restored ? 0 : 1;
        EXPECT_EQ(cache().buildingsBuilt, counted);
        // A plain BuildArea counts as a gas kiosk and a TankBuildArea as an oil tank, never as
        // both.
        EXPECT_EQ(cache().statistics.gasKiosksBuilt, c.tank ? 0 : counted);
        EXPECT_EQ(cache().statistics.oilTanksBuilt, c.tank ? counted : 0);
        EXPECT_EQ(world.FindObjectsOfType<engine::Transform>(true).size(), fxBefore + counted) << "the build effect";
        EXPECT_EQ(std::count(haptics.played.begin(), haptics.played.end(), engine::HapticType::Success), counted);
        EXPECT_EQ(cache().GetOrSet(id).Get("isBuilt")->value, "1");
        StandAt({0, 0, -10});
        world.Step(0.1f);
    }
    engine::Sdk::Reset();
}

TEST_F(BuildAreaTest, OnlyABoughtKioskOpensTheShopARestoredOneLeavesTheStoredFlag) {
    for (const bool restored : {false, true}) {
        SCOPED_TRACE(restored ? "restored" : "bought");
        Profile::Flush();
        Profile::instance().dollars = 1200;
        const std::string id = restored ? "L.Kiosk.Restored" : "L.Kiosk";
        const Vector3 at(restored ? 10.0f : 0.0f, 0, 0);
        ShopBuildArea* spot = MakeSpot<ShopBuildArea>(id, at, 1200);
        if (restored) Saved(id, "1", "0");
        else StandAt(at);
        Wake(*spot);
        // 1200 is paid in 17 instalments of 66, which make 1122, and an eighteenth of the
        // remaining 78.
        Ticks(restored ? 1 : 18);
        ASSERT_TRUE(spot->isBuilt);
        // The flag starts false on the new profile, so a restored kiosk must leave it false.
        EXPECT_EQ(cache().isShopActivated, !restored);
        StandAt({0, 0, -10});
        world.Step(0.1f);
    }
}

TEST_F(BuildAreaTest, LeavingDuringTheEnterAnimationShrinksFromTheCurrentSize) {
    BaseBuildArea* spot = MakeSpot("Spot", {0, 0, 0}, 100);
    engine::Transform& price = spot->buildPrice->price->transform();
    // The resting size the price has to return to; on entering, it grows toward 2.8.
    price.SetLocalScale({2, 2, 2});
    Wake(*spot);
    world.Step(0.02f);
    StandAt({0, 0, 0});
    world.RunSeconds(0.2f, 0.02f);
    const float grown = price.localScale().x;
    // The bounds make sure the player leaves in mid-animation; at either end of it a jump could go
    // unnoticed.
    ASSERT_GT(grown, 2.2f);
    ASSERT_LT(grown, 2.7f) << "half-way to 2.8";
    StandAt({0, 0, -10});
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_LE(price.localScale().x, grown);
    // The size was above 2.2, so a snap back to 2 would drop it by more than 0.2 and fail here. A
    // shrink starting from the full 2.8 would fail the check before.
    EXPECT_GT(price.localScale().x, grown - 0.2f) << "no jump back to the start";
    world.RunSeconds(0.6f, 0.02f);
    EXPECT_NEAR(price.localScale().x, 2.0f, 0.05f);
}

TEST_F(BuildAreaTest, AHiddenSpotOffersNothingUntilItsOwnSaveSaysItWasBuilt) {
    Profile::instance().dollars = 1000;
    BaseBuildArea* spot = MakeSpot("Hidden", {0, 0, 0}, 100);
    spot->isHidden = true;
    Wake(*spot);
    StandAt({0, 0, 0});
    Ticks(3);
    // Three ticks on a visible spot would have brought this down to 85.
    EXPECT_EQ(spot->amountLeft, 100);
    EXPECT_FALSE(spot->buildPrice->gameObject().activeSelf());
    EXPECT_FALSE(spot->collider->enabled());
}

TEST_F(BuildAreaTest, ANewBuildingWalksThePlayerOffItsFootprint) {
    Profile::instance().dollars = 100;
    BaseBuildArea* spot = MakeSpot("Spot", {0, 0, 0}, 100);
    engine::GameObject* footprint = engine::GameObject::Create("Footprint");
    footprint->transform().SetPosition({0, 0, 2});
    auto* box = footprint->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    // Centred on z = 2, the box covers x from -2 to 2 and z from -1 to 5, so the player at the
    // origin stands inside it.
    box->size = {4, 2, 6};
    auto* safe = footprint->AddComponent<SafeArea>();
    safe->collider = box;
    spot->safeArea = safe;
    Wake(*spot);
    StandAt({0, 0.5f, 0});
    Ticks(19);
    EXPECT_TRUE(safe->isInside);
    // Zero means no forced walk: after 19 ticks 5 dollars are still due, and being inside the
    // footprint does not yet move the player.
    EXPECT_EQ(player->controller->forcedDestination, Vector3::zero);
    Ticks(1);
    ASSERT_TRUE(spot->isBuilt);
    // The corner of the footprint with the smallest x and z, at the player's own height of 0.5.
    EXPECT_EQ(player->controller->forcedDestination, Vector3(-2, 0.5f, -1));
}

TEST_F(BuildAreaTest, TheCameraOverviewOfASpotIsShownOncePerSave) {
    BaseBuildArea* spot = MakeSpot("L.Spot", {0, 0, 0}, 100);
    Wake(*spot);
    world.Step(0.02f);
    spot->PointCamera();
    EXPECT_TRUE(player->look->isTraveling);
    // The first tour has to end before the second call, or isTraveling would still be true because
    // of it.
    world.RunSeconds(4.0f, 0.02f);
    ASSERT_FALSE(player->look->isTraveling);
    spot->PointCamera();
    EXPECT_FALSE(player->look->isTraveling);
    // The spot's name is recorded once, and that entry in the level cache is what keeps the second
    // call from starting a tour.
    EXPECT_EQ(cache().cameraPointerHistory, std::vector<std::string>{"L.Spot"});
}

}  // namespace
