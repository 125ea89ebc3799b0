/*
 * Covers hiring, levelling up and dismissing staff through the market's user interface. Slots
 * offer random candidates, and a purchase copies the candidate into the level cache's peopleList,
 * from which GameManager spawns the assistant; PeopleFitItem then shows, upgrades or removes that
 * record. Hired writes a record straight into the cache for tests that need staff but no purchase.
 * Many effects land one frame after the click, so tests call Frame between acting and checking.
 */
#include <gtest/gtest.h>

#include "game/staff/StaffTemplates.h"
#include "game/ui/UpgradeFixture.h"
#include "platform/core/Utf8Check.h"
#include "staff/PeopleFitItem.h"
#include "staff/PeopleMarket.h"

namespace game::fixtures {
namespace {

class StaffMarketTest : public UpgradeFixture {
protected:
    // Builds the item without a scene. Its level-up button has two faces, one with a price and one
    // for a video, and the tests tell the kind of upgrade by which of them is active.
    PeopleFitItem* MakeItem(EUpgradeType type) {
        engine::GameObject* go = engine::GameObject::Create("Item");
        PeopleFitItem* item = go->AddComponent<PeopleFitItem>();
        item->eUpgrade = type;
        item->costPeople = Child(go, "Cost")->AddComponent<engine::Text>();
        item->nengliPeople = Child(go, "Ability")->AddComponent<engine::Text>();
        engine::GameObject* button = Child(go, "LevelUp");
        item->button = button->AddComponent<engine::Button>();
        item->buttonCurrency = Child(button, "Currency");
        item->buttonAd = Child(button, "Ad");
        return item;
    }
    // Assistant templates, a floor and one home of each kind, so hires walk in.
    void StaffedLevel() {
        MakeFloor({0, 0, 0}, {40, 0, 40});
        MakePumpAssistantTemplate(*gm);
        MakeOilAssistantTemplate(*gm, 1);
        level->pumpAssistantSpawnLocations.push_back(MakeSpawnPoint("PumpHome", {5, 0, 5}));
        level->oilAssistantSpawnLocations.push_back(MakeSpawnPoint("OilHome", {-5, 0, 5}));
        Frame();  // the level has started before anyone is hired
    }
    // Adds both the upgrade and the person, since a hired type needs the two together. Nobody is
    // spawned. The returned reference points into a vector, so it is good only until another
    // record is added.
    PeopleInfo& Hired(EUpgradeType type, int level, int sudu, int meili, int qinheli, bool special = false) {
        cache().AddUpgrade(type);
        PeopleInfo p;
        p.type = type;
        p.name = "杜杜";
        p.level = level;
        p.sudu = sudu;
        p.meili = meili;
        p.qinheli = qinheli;
        p.isSpecail = special;
        cache().peopleList.push_back(p);
        return cache().peopleList.back();
    }
};

// Candidates are drawn at random, so 200 of each kind are checked against the bounds rather than
// against exact values.
TEST_F(StaffMarketTest, CandidatesStayInTheirRangesWithValidNames) {
    std::vector<std::pair<UISlotUpgrade*, UISlotUpgrade*>> slots;
    for (int i = 0; i < 200; ++i) {
        auto* go = engine::GameObject::Create("Special");
        // The object stays inactive until its type and special flag are set, so that the slot
        // starts with the right values.
        go->SetActive(false);
        auto* special = go->AddComponent<UISlotUpgrade>();
        special->type = EUpgradeType::OilAssistant_Specal;
        special->isSpecail = true;
        go->SetActive(true);
        slots.push_back({MakeSlot(EUpgradeType::PumpAssistant, 100), special});
    }
    Frame();
    for (auto [common, special] : slots) {
        EXPECT_GE(common->meili, 0);
        EXPECT_LE(common->meili, 2);
        EXPECT_LE(common->sudu, 1);
        EXPECT_LE(common->qinheli, 2);
        EXPECT_NE(common->namePeople->text, "绿格");
        EXPECT_FALSE(common->namePeople->text.empty());
        // Catches a name cut in the middle of a multi-byte character.
        EXPECT_TRUE(engine::IsValidUtf8(common->namePeople->text));
        // Ability is 5 x sudu + 2 x meili + 3 x qinheli. A common candidate reaches at most 5 + 4
        // + 6 = 15, so the special range of 40 to 52 lies well above it.
        int ability = UIBaseSlotUpgrade::Ability(special->sudu, special->meili, special->qinheli);
        EXPECT_GE(ability, 40);
        EXPECT_LE(ability, 52);
    }
}

TEST_F(StaffMarketTest, HiringRecordsTheCandidateAndCompletesTheSlot) {
    StaffedLevel();
    profile().dollars = 150;
    UISlotUpgrade* slot = MakeSlot(EUpgradeType::OilAssistant_2, 100);
    slot->idPeople = 7;
    // The slot draws its candidate in this frame; the purchase then records what the slot shows.
    Frame();
    slot->OnPurchase();
    Frame();
    ASSERT_EQ(cache().peopleList.size(), 1u);
    const PeopleInfo& p = cache().peopleList[0];
    EXPECT_EQ(p.type, EUpgradeType::OilAssistant_2);
    EXPECT_EQ(p.id, 7);
    EXPECT_FALSE(p.name.empty());
    EXPECT_EQ(p.name, slot->namePeople->text);
    EXPECT_EQ(p.meili, slot->meili);
    EXPECT_EQ(p.level, 0);
    // The price of 100 is taken from 150.
    EXPECT_EQ(profile().dollars, 50);
    EXPECT_TRUE(slot->checkmark->activeSelf());
    ASSERT_EQ(gm->assistants.size(), 1u);
    EXPECT_EQ(gm->assistants[0]->type, EUpgradeType::OilAssistant_2);
}

// The click marks the type as upgraded at once, but the person is added only after the video,
// which here has finished by the next frame.
TEST_F(StaffMarketTest, SpecialHireWaitsForTheVideo) {
    UISlotUpgrade* slot = MakeSlot(EUpgradeType::PumpAssistant_Specal, 0);
    slot->isSpecail = true;
    slot->OnClick();
    EXPECT_TRUE(cache().peopleList.empty());
    EXPECT_TRUE(cache().IsUpgraded(EUpgradeType::PumpAssistant_Specal));  // bookkeeping first
    Frame();
    ASSERT_EQ(cache().peopleList.size(), 1u);
    EXPECT_TRUE(cache().peopleList[0].isSpecail);
}

// Level 1, speed 1, charm 2, affinity 0: a paid level-up of 330, then a video one.
TEST_F(StaffMarketTest, PaidLevelUpCostsItsPriceAndTheNextIsWatched) {
    Hired(EUpgradeType::PumpAssistant, 1, 1, 2, 0);
    PeopleFitItem* item = MakeItem(EUpgradeType::PumpAssistant);
    item->Show();
    EXPECT_EQ(item->costPeople->text, "330");
    EXPECT_TRUE(item->buttonCurrency->activeSelf());
    // One dollar under the price, to test the edge: the click must leave the level alone.
    profile().dollars = 329;
    item->OnClickLevelUp();
    EXPECT_EQ(cache().peopleList[0].level, 1);  // short by one: nothing changes
    profile().dollars = 1000;
    item->OnClickLevelUp();
    const PeopleInfo& p = cache().peopleList[0];
    EXPECT_EQ(profile().dollars, 670);
    EXPECT_EQ(p.level, 2);
    // Two of the three properties rise by one, and which two depends on the variant drawn, so only
    // the sum is checked: 1 + 2 + 0 = 3, plus 2 makes 5.
    EXPECT_EQ(p.sudu + p.meili + p.qinheli, 5);
    EXPECT_TRUE(item->buttonAd->activeSelf());
    EXPECT_FALSE(item->buttonCurrency->activeSelf());
}

// Starting from meili 2, sudu 1 and qinheli 0, variant 0 raises meili and sudu, variant 1 meili
// and qinheli, and variant 2 sudu and qinheli. The level goes up by one each time.
TEST(PeopleFitItemTest, EachLevelUpRaisesTwoProperties) {
    struct Case {
        int s, meili, sudu, qinheli;
    };
    for (Case c : {Case{0, 3, 2, 0}, Case{1, 3, 1, 1}, Case{2, 2, 2, 1}}) {
        PeopleInfo p;
        p.level = 1;
        p.sudu = 1;
        p.meili = 2;
        PeopleFitItem::ApplyLevelUp(p, c.s);
        EXPECT_EQ(p.meili, c.meili) << c.s;
        EXPECT_EQ(p.sudu, c.sudu) << c.s;
        EXPECT_EQ(p.qinheli, c.qinheli) << c.s;
        EXPECT_EQ(p.level, 2);
    }
}

// The level-up button goes away above ability 59 for common staff and 99 for special.
TEST_F(StaffMarketTest, AbilityCapsHideTheLevelUp) {
    struct Case {
        bool special;
        int sudu, meili, qinheli;  // ability 5s + 2m + 3q
        bool shown;
    };
    // The pairs sit on both sides of each cap: 11 x 5 + 2 x 2 = 59 still shows the button and 12 x
    // 5 = 60 hides it; likewise 99 and 100 for special staff.
    const Case cases[] = {
        {false, 11, 2, 0, true},    // 59
        {false, 12, 0, 0, false},   // 60
        {true, 19, 2, 0, true},     // 99
        {true, 20, 0, 0, false},    // 100
    };
    for (const Case& c : cases) {
        // Each case uses the same type, so the previous record and upgrade must go or the item
        // could find the old person.
        cache().peopleList.clear();
        cache().upgrades.clear();
        Hired(EUpgradeType::OilAssistant, 2, c.sudu, c.meili, c.qinheli, c.special);
        PeopleFitItem* item = MakeItem(EUpgradeType::OilAssistant);
        item->Show();
        EXPECT_EQ(item->button->gameObject().activeSelf(), c.shown) << c.special << " " << c.sudu;
    }
}

// A full round trip: hire from the slot, dismiss through the item, and find the slot open again
// with the same person on offer.
TEST_F(StaffMarketTest, DismissalOffersTheSlotAgainWithItsLastCandidate) {
    StaffedLevel();
    profile().dollars = 100;
    UISlotUpgrade* slot = MakeSlot(EUpgradeType::PumpAssistant_3, 100);
    Frame();
    // Name and charm are saved before the hire, to show later that dismissal does not draw a new
    // candidate.
    std::string name = slot->namePeople->text;
    int meili = slot->meili;
    slot->OnPurchase();
    Frame();
    ASSERT_TRUE(slot->checkmark->activeSelf());
    ASSERT_EQ(gm->assistants.size(), 1u);
    PeopleFitItem* item = MakeItem(EUpgradeType::PumpAssistant_3);
    item->Show();
    EXPECT_TRUE(item->gameObject().activeSelf());
    item->OnClickDelete();
    // The assistant leaves the scene and the slot updates itself during this frame.
    Frame();
    EXPECT_TRUE(cache().peopleList.empty());
    EXPECT_FALSE(cache().IsUpgraded(EUpgradeType::PumpAssistant_3));
    EXPECT_TRUE(gm->assistants.empty());
    EXPECT_FALSE(item->gameObject().activeSelf());
    EXPECT_FALSE(slot->checkmark->activeSelf());
    EXPECT_TRUE(slot->button->gameObject().activeSelf());
    EXPECT_EQ(slot->namePeople->text, name);
    EXPECT_EQ(slot->meili, meili);
}

TEST_F(StaffMarketTest, RerollTouchesOnlyUnhiredTypes) {
    engine::GameObject* root = engine::GameObject::Create("Market");
    // The market is activated only after its panel and slots exist, since it gathers the slots
    // when it starts up.
    root->SetActive(false);
    PeopleMarket* market = root->AddComponent<PeopleMarket>();
    market->panel = Child(root, "Panel");
    UISlotUpgrade* hired = MakeSlot(EUpgradeType::PumpAssistant, 100, Child(market->panel.get(), "Common"));
    UISlotUpgrade* open = MakeSlot(EUpgradeType::OilAssistant, 100, Child(market->panel.get(), "Common"));
    root->SetActive(true);
    ASSERT_EQ(market->slots.size(), 2u);
    Hired(EUpgradeType::PumpAssistant, 0, 1, 1, 1);
    Frame();
    // Drawn charm lies between 0 and 2, so 42 cannot come from a draw: still 42 means untouched,
    // and 2 or less means drawn again.
    hired->meili = open->meili = 42;  // marks: a re-rolled slot loses it
    market->OnClickRefresh();
    Frame();
    EXPECT_EQ(hired->meili, 42);
    EXPECT_LE(open->meili, 2);
}

TEST_F(StaffMarketTest, MarketOpensOnTheSpecialTab) {
    engine::GameObject* root = engine::GameObject::Create("Market");
    PeopleMarket* market = root->AddComponent<PeopleMarket>();
    market->panel = Child(root, "Panel");
    market->tabCommon = Child(market->panel.get(), "Common");
    market->tabSpecail = Child(market->panel.get(), "Special");
    // The common tab is opened first, so that the special tab at the end can only be the work of
    // Open and not a leftover starting value.
    market->OpenCommonTab();
    market->Open();
    Frame();
    EXPECT_EQ(market->currentTab, EPeopleMarketTabType::specail);
    EXPECT_TRUE(market->tabSpecail->activeSelf());
    EXPECT_FALSE(market->tabCommon->activeSelf());
}

}  // namespace
}  // namespace game::fixtures
