/*
 * Drives a bank through deposits, background income, upgrades, pickup and saving, using the
 * miniature bank and pool of the fixture. Money spawned at a bank flies as a pooled bill and is
 * credited on landing, so tests run the world between a deposit and the balance check. Saved
 * values pass through a record in the profile's level cache, which has to be filled before the
 * bank wakes.
 */
#include "economy/BankPickupSensor.h"
#include "game/economy/BankFixture.h"

using namespace game;
using engine::Vector3;

namespace {

class BankTest : public fixtures::BankFixture {
protected:
    // A five-slot bank woken over a stored record.
    Bank* LoadBank(const char* amount, const char* capacity, const char* charge) {
        // The pointer stays with the test so it can read back what the bank writes to the same
        // record.
        so = &Profile::instance().levelCache()->GetOrSet("L.Bank");
        so->Add("currentAmount", amount);
        so->Add("capacity", capacity);
        so->Add("chargeAmount", charge);
        Bank* bank = MakeBank({0, 0, 0}, 5, "L.Bank");
        bank->gameObject().SetActive(true);
        world.Step(1 / 60.0f);
        return bank;
    }
    SaveObject* so = nullptr;
};

TEST_F(BankTest, ADepositIsCreditedOnLandingAndTheFirstOneIntoAFullBankTrimsItToCapacity) {
    Bank* bank = MakeBank({0, 0, 0});
    // One below the capacity of 50. The deposit of 2 is judged by the balance before it, so it
    // gives 51; the next one meets a full bank and ends at 50, not 53.
    bank->currentAmount = 49;
    bank->SpawnMoney(Vector3(1, 0, 0), 2, false);
    world.Step(1 / 60.0f);
    EXPECT_EQ(bank->currentAmount, 49) << "still in flight";
    EXPECT_EQ(ActiveSlots(*bank), 1) << "the slot is taken at once";
    EXPECT_FALSE(bank->cash->GetChild(0)->gameObject().GetComponent<engine::Renderer>()->enabled()) << "but shows only on landing";
    world.RunSeconds(1.0f);
    EXPECT_EQ(bank->currentAmount, 51) << "a deposit below capacity counts in full";
    EXPECT_TRUE(bank->cash->GetChild(0)->gameObject().GetComponent<engine::Renderer>()->enabled());
    EXPECT_EQ(bank->LabelText(), "已满");
    bank->SpawnMoney(Vector3(1, 0, 0), 2, true);
    world.RunSeconds(2.0f);
    EXPECT_EQ(bank->currentAmount, 50);
    bank->currentAmount = 35;
    EXPECT_EQ(bank->LabelText(), "35/50");
}

TEST_F(BankTest, EveryDepositFindsASlotAndAFullStackDoesNotGrow) {
    Bank* bank = MakeBank({0, 0, 0}, 2);
    // Four deposits for two slots: the third and fourth have to share slots already taken, yet
    // their money must still add up to 4.
    for (int i = 0; i < 4; ++i) bank->SpawnMoney(Vector3(0, 1, 0), 1, false);
    EXPECT_EQ(ActiveSlots(*bank), 2);
    world.RunSeconds(1.0f);
    EXPECT_EQ(bank->currentAmount, 4) << "reused slots still carry their deposits";
    bank->RemoveCash();
    EXPECT_EQ(ActiveSlots(*bank), 0);
    EXPECT_EQ(bank->currentAmount, 0);
}

TEST_F(BankTest, BackgroundIncomeRunsAtOnceThenEverySecondUntilFull) {
    Bank* bank = MakeBank({0, 0, 0});
    bank->isUsingSimpleCapacity = true;
    bank->capacity = 3;
    bank->spawnMoneyInBackground = true;
    bank->backgroundChargeAmount = 1;
    world.RunSeconds(0.5f);
    EXPECT_EQ(bank->currentAmount, 1) << "the first deposit leaves when the bank starts";
    // Far longer than the two further deposits need, which shows that income stops at the capacity
    // of 3.
    world.RunSeconds(10.0f);
    EXPECT_EQ(bank->currentAmount, 3);
}

TEST_F(BankTest, CapacityAndChargeFollowTheLevelMultipliersAndUpgradesStopPastTheTable) {
    level->maxBankCapacity = 50;
    level->maxBankChargeAmount = 10;
    Bank* bank = MakeBank({0, 0, 0});
    EXPECT_EQ(bank->GetCapacity(), 50);
    bank->isUsingSimpleCapacity = true;
    bank->capacity = 3;
    EXPECT_EQ(bank->GetCapacity(), 3) << "simple capacity ignores the level";
    EXPECT_EQ(bank->GetChargeAmount(), 10) << "the charge is always multiplied";

    struct Case { int from, to; };
    // Levels rise by one up to 4, and an upgrade from 4 changes nothing.
    for (Case c : {Case{1, 2}, Case{3, 4}, Case{4, 4}}) {
        bank->capacity = c.from;
        bank->chargeAmount = c.from;
        bank->UpgradeCapacity();
        bank->UpgradeChargeAmount();
        EXPECT_EQ(bank->capacity, c.to) << "capacity from " << c.from;
        EXPECT_EQ(bank->chargeAmount, c.to) << "charge from " << c.from;
    }
}

TEST_F(BankTest, PickupMovesTheWholeDollarsToTheProfileWithOneIconPerStartedDollar) {
    struct Case { float banked; int icons, dollars; };
    // 2.5 shows three icons and pays 2, so the half dollar is dropped; 250 pays in full but stops
    // at 100 icons.
    for (Case c : {Case{2.5f, 3, 2}, Case{250.0f, 100, 250}, Case{0.0f, 0, 0}}) {
        SCOPED_TRACE(c.banked);
        Profile::instance().dollars = 0;
        icons = 0;
        Bank* bank = MakeBank({0, 0, 0});
        bank->gameObject().AddComponent<engine::BoxCollider>()->isTrigger = true;
        bank->gameObject().AddComponent<BankPickupSensor>()->bank = bank;
        bank->currentAmount = c.banked;
        // Shown by hand, since setting the balance directly fills no slot. A pickup hides it,
        // while the zero case has to leave it visible.
        bank->cash->GetChild(0)->gameObject().SetActive(true);
        Player* player = MakePlayer({10, 0, 0});
        // A step with the player outside the trigger first, so that the move to the bank counts as
        // entering it.
        world.Step(1 / 60.0f);
        player->transform().SetPosition({0, 0, 0});
        world.Step(1 / 60.0f);
        EXPECT_EQ(icons, c.icons);
        EXPECT_EQ(Profile::instance().dollars, c.dollars);
        EXPECT_EQ(bank->currentAmount, c.banked > 0 ? 0.0f : c.banked);
        EXPECT_EQ(ActiveSlots(*bank), c.banked > 0 ? 0 : 1) << "an empty bank ignores the player";
        // The next case puts a bank and a player at the same places; leftovers would disturb its
        // counts.
        engine::Object::Destroy(&bank->gameObject());
        engine::Object::Destroy(&player->gameObject());
        world.Step(1 / 60.0f);
    }
}

TEST_F(BankTest, LoadingShowsOneSlotPerStartedDollarAndSavesItsThreeValues) {
    Bank* bank = LoadBank("2.2", "3", "2");
    EXPECT_FLOAT_EQ(bank->currentAmount, 2.2f);
    EXPECT_EQ(ActiveSlots(*bank), 3);
    EXPECT_EQ(bank->capacity, 3);
    EXPECT_EQ(bank->chargeAmount, 2);
    // Set above the capacity of 3 on purpose: the record takes the balance as it stands, fraction
    // included.
    bank->currentAmount = 7.5f;
    bank->UpgradeChargeAmount();
    world.Step(1 / 60.0f);
    EXPECT_EQ(so->Get("currentAmount")->value, "7.5");
    EXPECT_EQ(so->Get("capacity")->value, "3");
    EXPECT_EQ(so->Get("chargeAmount")->value, "3");
    EXPECT_EQ(so->values.size(), 3u);
}

TEST_F(BankTest, ADamagedRecordLoadsAsAnEmptyBankOfSaneLevels) {
    // An infinite balance becomes 0, a level of 0 is raised to 1, and a level too large for a
    // 32-bit int ends at the upper limit of 1000.
    Bank* bank = LoadBank("inf", "0", "99999999999");
    EXPECT_EQ(bank->currentAmount, 0);
    EXPECT_EQ(bank->capacity, 1);
    EXPECT_EQ(bank->chargeAmount, 1000);
    EXPECT_EQ(ActiveSlots(*bank), 0);
}

}  // namespace
