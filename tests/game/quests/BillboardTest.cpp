/*
 * Checks the billboard from the first talk to the collected money. A talk draws rated and priced
 * offers from the companies, the window pages through them, and taking one by video starts a
 * campaign that pays into the billboard's bank. When the campaign is over the client asks for the
 * money to be collected, and new talks open only after that. Leaving a talk starts a short
 * cooldown instead. The tests drive this either by calling the window and billboard directly or by
 * moving a player into the talk area, and a scripted presenter stands in for the videos.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/economy/BankFixture.h"
#include "monetization/VexorManager.h"
#include "platform/sdk/ScriptedAdPresenter.h"
#include "platform/sdk/Sdk.h"
#include "quests/Billboard.h"
#include "quests/BillboardArea.h"
#include "quests/BillboardClient.h"
#include "quests/UIBillboardClient.h"
#include "ui/UINotifications.h"

namespace game {
namespace {

using R = EBillboardCompanyRecommendation;

// A billboard with five companies, its bank, client and talk area, the offer window, the
// notification banner and the channel facade.
class BillboardTest : public fixtures::BankFixture {
protected:
    void SetUp() override {
        BankFixture::SetUp();
        // The SDK is process-wide, so the reset drops what an earlier test configured before this
        // one sets its own values.
        engine::Sdk::Reset();
        engine::SdkConfig config;
        config.analyticsPath = "/dev/null";
        std::string error;
        ASSERT_TRUE(engine::Sdk::Configure(config, error)) << error;
        // The SDK gets the address of a fixture member. TearDown resets the SDK while that member
        // still exists.
        engine::Sdk::SetPresenter(&presenter);
        engine::GameObject::Create("Channel")->AddComponent<VexorManager>();
        window = MakeWindow();
        engine::GameObject* n = engine::GameObject::Create("Notifications");
        notifications = n->AddComponent<UINotifications>();
        notifications->panel = engine::GameObject::Create("NotificationPanel");
        notifications->panel->SetActive(false);
    }
    void TearDown() override {
        engine::Sdk::Reset();
        BankFixture::TearDown();
    }

    static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
        engine::GameObject* c = engine::GameObject::Create(name);
        c->transform().SetParent(&parent->transform(), false);
        return c;
    }

    // Builds the window while its object is inactive, so that its fields are set before it wakes.
    // In the end the object is active and only the panel is hidden, which is the closed state.
    UIBillboardClient* MakeWindow() {
        engine::GameObject* go = engine::GameObject::Create("OfferWindow");
        go->SetActive(false);
        UIBillboardClient* w = go->AddComponent<UIBillboardClient>();
        w->panel = Child(go, "Panel");
        w->textHeader = Child(go, "Header")->AddComponent<engine::Text>();
        w->textName = Child(go, "Name")->AddComponent<engine::Text>();
        w->textDollars = Child(go, "Dollars")->AddComponent<engine::Text>();
        w->textTime = Child(go, "Time")->AddComponent<engine::Text>();
        w->textRecommendation = Child(go, "Rating")->AddComponent<engine::Text>();
        w->buttonNextOffer = Child(go, "Next")->AddComponent<engine::Button>();
        w->buttonTakeOffer = Child(go, "Take")->AddComponent<engine::Button>();
        w->buttonClose = Child(go, "Close")->AddComponent<engine::Button>();
        w->bestOffer = Child(go, "Best");
        w->panel->SetActive(false);
        go->SetActive(true);
        return w;
    }

    // Inactive when `id` is given, so a save record can be seeded first.
    Billboard* MakeBillboard(const std::string& id = "") {
        engine::GameObject* go = engine::GameObject::Create("Billboard");
        go->SetActive(false);
        Billboard* b = go->AddComponent<Billboard>();
        // Logo, picture and name carry the company's index, so an offer's id can be checked
        // against its name and picture.
        for (int i = 0; i < 5; ++i)
            b->companies.push_back({"logo" + std::to_string(i), "picture" + std::to_string(i), engine::Color::white,
                                    "Company " + std::to_string(i)});
        b->spriteDefaultAd = "default";
        Bank* bank = MakeBank({3, 0, 0}, 5);
        bank->isUsingSimpleCapacity = true;
        // The tests read the label's active state to see whether the billboard shows its bank.
        bank->graphics = Child(&bank->gameObject(), "Label");
        b->bank = bank;
        engine::GameObject* clientObject = Child(go, "Client");
        b->client = clientObject->AddComponent<BillboardClient>();
        b->client->textSpeech = Child(clientObject, "Speech")->AddComponent<engine::TextMesh>();
        engine::GameObject* areaObject = Child(go, "Area");
        areaObject->AddComponent<engine::BoxCollider>()->isTrigger = true;
        b->area = areaObject->AddComponent<BillboardArea>();
        if (id.empty()) go->SetActive(true);
        else Register(go, id);
        return b;
    }

    // Takes the shown offer of an open window by video.
    void Take() {
        // The video's result does not have to arrive within the call, so two frames pass before
        // the caller looks at the outcome.
        window->TakeOffer();
        Frames(2);
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
    }

    engine::ScriptedAdPresenter presenter;
    UIBillboardClient* window = nullptr;
    UINotifications* notifications = nullptr;
};

// A company is not offered again until all five have had their turn. With five companies the talks
// give 3, then the remaining 2, then 3 from a fresh round.
TEST_F(BillboardTest, FiveCompaniesAreOfferedThreeThenTheOtherTwoThenThreeAgain) {
    Billboard* b = MakeBillboard();
    // A multiset keeps repeated ratings, so two Good offers in one talk would fail the comparison.
    auto ratings = [](const std::vector<BillboardCompanyItem>& offers) {
        std::multiset<R> r;
        for (const BillboardCompanyItem& o : offers) r.insert(o.recommendation);
        return r;
    };
    auto names = [](const std::vector<BillboardCompanyItem>& offers) {
        std::set<std::string> n;
        for (const BillboardCompanyItem& o : offers) n.insert(o.name);
        return n;
    };
    const auto first = b->GetPotentialCompanies();
    const auto second = b->GetPotentialCompanies();
    const auto third = b->GetPotentialCompanies();
    EXPECT_EQ(ratings(first), (std::multiset<R>{R::Bad, R::Good, R::Perfect}));
    EXPECT_EQ(ratings(second), (std::multiset<R>{R::Bad, R::Good}));
    EXPECT_EQ(ratings(third), (std::multiset<R>{R::Bad, R::Good, R::Perfect}));
    std::set<std::string> all = names(first);
    // The insert reports false for a name already in the set, which catches a company offered in
    // both talks.
    for (const std::string& n : names(second)) EXPECT_TRUE(all.insert(n).second) << n << " offered twice";
    EXPECT_EQ(all.size(), 5u);
    for (const auto* offers : {&first, &second, &third})
        for (const BillboardCompanyItem& o : *offers) {
            EXPECT_EQ(b->companies.at(static_cast<size_t>(o.id)).name, o.name);
            EXPECT_EQ(o.spriteBillboard, "picture" + std::to_string(o.id));
        }
}

TEST_F(BillboardTest, PricesLieInTheirRatingsRangeTimesTheMultiplier) {
    Billboard* b = MakeBillboard();
    b->priceMultiplier = 2;
    struct Range {
        int low, high;
    };
    // With the multiplier of 2 these are base prices of 5000 to 7999, 8001 to 10999 and 11001 to
    // 13999. The ranges do not touch, so a price alone tells its rating.
    const std::map<R, Range> ranges{{R::Bad, {10000, 15998}}, {R::Good, {16002, 21998}}, {R::Perfect, {22002, 27998}}};
    // Prices are drawn at random, so many talks are needed to come near the ends of the ranges.
    for (int talk = 0; talk < 300; ++talk)
        for (const BillboardCompanyItem& o : b->GetPotentialCompanies()) {
            const Range r = ranges.at(o.recommendation);
            // The multiplier is applied to a whole number after the draw, so with 2 an odd price
            // is impossible.
            EXPECT_EQ(o.dollarAmount % 2, 0);
            EXPECT_GE(o.dollarAmount, r.low);
            EXPECT_LE(o.dollarAmount, r.high);
        }
}

TEST_F(BillboardTest, ACampaignOf9000Pays10ASecondFor900SecondsAndNotifiesItsEndOnce) {
    Billboard* b = MakeBillboard();
    Frames();
    // The window is opened directly with one known offer, since a real talk would give a random
    // price. The price of 9000 spread over 900 s gives the 10 per second checked below.
    window->Open({{"logo", "picture2", engine::Color::red, "Company 2", 2, R::Good, 9000}}, [b] { b->StartAdvertising(); }, {});
    Take();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(Profile::instance().levelCache()->statistics.billboardAdCampaigns, 1);
    EXPECT_FLOAT_EQ(b->GetMoneyAmountPerInterval(), 10.0f);
    EXPECT_EQ(b->faceSprite, "picture2");
    // Two frames are at most a thirtieth of a second, and the client still shows the full quarter
    // of an hour.
    EXPECT_EQ(b->client->textSpeech->text, "合作时间\n<color=#FFD700>15:00</color>");
    EXPECT_FALSE(b->area->gameObject().activeSelf());

    int shown = 0;
    bool wasShown = false;
    // 60000 frames are 1000 s, about 100 s more than the campaign lasts. That leaves time for a
    // second notice to appear if the end were reported again.
    for (int i = 0; i < 60 * 1000; ++i) {
        Frames();
        const bool on = notifications->panel->activeSelf();
        // Counts only the change from hidden to shown, because the banner stays up for many
        // frames.
        shown += on && !wasShown ? 1 : 0;
        wasShown = on;
    }
    EXPECT_EQ(shown, 1);
    // 900 s at 10 per second give 9000. The tolerance takes up the rounding of about 54000 small
    // float additions.
    EXPECT_NEAR(b->bank->currentAmount, 9000.0f, 0.5f);
    EXPECT_FALSE(b->isAdvertisingInProgress);
    EXPECT_EQ(b->faceSprite, "default");
    EXPECT_TRUE(b->bank->graphics->activeSelf());  // until the money is collected
    EXPECT_EQ(b->client->textSpeech->text, "收集合作金钱");
    // The campaign is over, but the talk area stays closed while money lies in the bank.
    EXPECT_FALSE(b->area->gameObject().activeSelf());

    b->bank->RemoveCash();
    Frames();
    EXPECT_FALSE(b->bank->graphics->activeSelf());
    EXPECT_TRUE(b->area->gameObject().activeSelf());
    EXPECT_EQ(b->client->textSpeech->text, "谈谈合作");
}

TEST_F(BillboardTest, WalkingAwayStartsTheCooldownThatTheClientCountsDown) {
    Billboard* b = MakeBillboard();
    // The player starts 20 units away, so the move onto the area below is a real entry.
    Player* player = MakePlayer({20, 0, 0});
    Frames();
    player->transform().SetPosition(b->area->transform().position());
    Frames(3);
    ASSERT_TRUE(window->IsOpen());
    EXPECT_EQ(window->textHeader->text, "客户 (1/3)");
    EXPECT_EQ(window->textTime->text, "15分钟");
    player->transform().SetPosition({20, 0, 0});
    Frames(3);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(b->client->textSpeech->text, "交谈中:\n<color=#FFD700>00:15</color>");
    EXPECT_FALSE(b->area->gameObject().activeSelf());
    world.RunSeconds(5.0f);
    EXPECT_EQ(b->client->textSpeech->text, "交谈中:\n<color=#FFD700>00:10</color>");
    // With the 5 s above this makes 15.5 s, just past the 15 s cooldown.
    world.RunSeconds(10.5f);
    EXPECT_EQ(b->client->textSpeech->text, "谈谈合作");
    EXPECT_TRUE(b->area->gameObject().activeSelf());
}

TEST_F(BillboardTest, ARestartMidCampaignGoesOnWithTheSavedTimeAndPicture) {
    Billboard* b = MakeBillboard("billboard");
    b->gameObject().SetActive(true);
    Frames();
    window->Open({{"logo", "picture3", engine::Color::red, "Company 3", 3, R::Perfect, 12000}}, [b] { b->StartAdvertising(); }, {});
    Take();
    world.RunSeconds(100.0f);
    // Read before the object is destroyed, since it is the value the new billboard must restore.
    const float left = b->advertisingTimeLeft;
    engine::Object::Destroy(&b->gameObject());
    // The bank is an object of its own and not a child of the billboard, so it has to be destroyed
    // separately. Otherwise the second billboard would share the scene with the old bank.
    engine::Object::Destroy(&b->bank->gameObject());
    Frames();

    Billboard* again = MakeBillboard("billboard");
    again->gameObject().SetActive(true);
    Frames();
    // The tolerance of 0.05 s equals three frames, enough for those that pass around the restart.
    EXPECT_NEAR(again->advertisingTimeLeft, left, 0.05f);
    EXPECT_EQ(again->companyId, 3);
    EXPECT_TRUE(again->isAdvertisingInProgress);
    EXPECT_EQ(again->faceSprite, "picture3");
}

// There are three pages whatever the number of offers, and the offers start over when they run
// out. With two offers page 3 shows the first again, and with one offer each page shows it.
TEST_F(BillboardTest, TheWindowPagesThroughItsOffersAndNeverShowsAnEmptyPage) {
    struct Case {
        int offers;
        std::vector<std::string> shown;  // pages 1, 2, 3
    } cases[] = {{3, {"A", "B", "C"}}, {2, {"A", "B", "A"}}, {1, {"A", "A", "A"}}};
    for (const Case& c : cases) {
        std::vector<BillboardCompanyItem> offers;
        for (int i = 0; i < c.offers; ++i) offers.push_back({"", "", engine::Color::white, std::string(1, static_cast<char>('A' + i))});
        // Counts the calls of the close callback, which must come once for each opened window.
        int closed = 0;
        window->Open(offers, {}, [&] { ++closed; });
        std::vector<std::string> shown;
        for (int page = 1; page <= 3; ++page) {
            Frames();
            shown.push_back(window->textName->text);
            EXPECT_EQ(window->buttonNextOffer->gameObject().activeSelf(), page < 3);
            EXPECT_EQ(window->buttonClose->gameObject().activeSelf(), page == 3);
            EXPECT_FALSE(window->bestOffer->activeSelf());
            window->NextOffer();
        }
        EXPECT_EQ(shown, c.shown) << c.offers << " offers";
        window->Close();
        EXPECT_EQ(closed, 1);
    }
}

TEST_F(BillboardTest, AFailedVideoStartsNoCampaignAndKeepsTheWindowOpen) {
    Billboard* b = MakeBillboard();
    // Set before the offer is taken, since the presenter uses this result for the next video.
    presenter.defaultResult = engine::AdShowResult::Failed();
    Frames();
    window->Open(b->GetPotentialCompanies(), [b] { b->StartAdvertising(); }, {});
    Take();
    // The window stays open after the failure, so the offer is not lost. The campaign counter must
    // not move either.
    EXPECT_TRUE(window->IsOpen());
    EXPECT_FALSE(b->IsAdvertisingInProgress());
    EXPECT_EQ(Profile::instance().levelCache()->statistics.billboardAdCampaigns, 0);
}

}  // namespace
}  // namespace game
