/*
 * Checks how a player profile is created, changed, written as JSON to PlayerPrefs and read back,
 * including stored text that is damaged or out of range. A test usually puts text under the
 * profile key, and the first call of Profile::instance() loads it, so seeding has to come before
 * that call. Profile::Flush() drops the loaded profile, which lets one test go through several
 * loads. Logged warnings and errors are collected by the fixture, since loading reports trouble
 * there and carries on. The basic tests keep prefs in memory, while the store tests swap in an
 * SQLite file and look into it with plain SQL.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <string>
#include <vector>

#include "persistence/JsonText.h"
#include "persistence/Profile.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemoryPrefsBackend.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SqlitePrefsBackend.h"
#include "platform/store/SqlRows.h"
#include "platform/store/TempDir.h"

using namespace game;
using engine::PlayerPrefs;

namespace {

// Gives each test an empty in-memory store and a list of the problems logged while it runs.
// Profile and PlayerPrefs are global, so what a test leaves in them would reach the next one
// unless TearDown clears it.
class ProfileTest : public ::testing::Test {
protected:
    // The content root is set before a test touches the profile. Its three levels are why the
    // tests expect three level caches and a wrap after level 3.
    void SetUp() override {
        engine::Debug::SetEcho(false);
        std::string error;
        ASSERT_TRUE(engine::SceneManager::SetContentRoot(FORECOURT_FIXTURES_DIR "/three-levels", error)) << error;
        PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefsBackend>());
        errorHook = engine::Debug::logMessageReceived.Subscribe(
            [this](const std::string& m, const std::string&, engine::LogType t) {
                // Everything above a plain log line is kept, so errors holds warnings too. Tests
                // that count its entries depend on this, such as the one for clamped numbers.
                if (t != engine::LogType::Log) errors.push_back(m);
            });
    }
    // The log hook captures this fixture, and the two Profile callbacks can capture a test's local
    // variables. All of them are removed here, because a later call would reach objects that no
    // longer exist.
    void TearDown() override {
        engine::Debug::logMessageReceived.Unsubscribe(errorHook);
        Profile::Flush();
        Profile::incomeFactor = nullptr;
        Profile::dollarsChanged = nullptr;
        PlayerPrefs::SetBackend(nullptr);
        engine::Debug::SetEcho(true);
    }
    std::vector<std::string> errors;
    int errorHook = 0;
};

// Returns the names in the order the object is walked. Comparing them as a list therefore checks
// the order of the members as well as their presence.
std::vector<std::string> MemberNames(const engine::Json& j) {
    std::vector<std::string> names;
    for (auto it = j.begin(); it != j.end(); ++it) names.push_back(it.key());
    return names;
}

// Creating a profile only fills memory. The key appears with the first Save(), so a start without
// a save leaves the store as it was.
TEST_F(ProfileTest, NewProfileHasDefaultsAndIsNotWrittenUntilSaved) {
    Profile& p = Profile::instance();
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.dollars, 0);
    EXPECT_EQ(p.skins, (std::vector<ESkinType>{ESkinType::Default}));
    EXPECT_EQ(p.levelCacheItems.size(), 3u);
    EXPECT_TRUE(p.settings.isMusicEnabled);
    EXPECT_FALSE(p.settings.useVibrations);
    EXPECT_FALSE(PlayerPrefs::HasKey("ZK_Profile_40"));
    p.Save();
    EXPECT_TRUE(PlayerPrefs::HasKey("ZK_Profile_40"));
}

TEST_F(ProfileTest, JsonHasTheStoredLayoutAndRoundTripsByteForByte) {
    Profile& p = Profile::instance();
    p.dollars = 1234;
    LevelCache& c = *p.levelCache();
    c.GetOrSet("L1.Pump2.Spot").Add("amountLeft", "250");
    // Three steps of 0.3 in single precision give 0.90000004 and not 0.9. The text must show that
    // exact value, or reading it back would yield a different float.
    c.AddUpgrade(EUpgradeType::GasQuality);
    c.AddUpgrade(EUpgradeType::GasQuality);
    c.AddUpgrade(EUpgradeType::GasQuality);
    c.cameraTravels.push_back(ECameraTravelType::OilTanks);
    // The name mixes Chinese characters with quotes, so one string covers both rules: quotes are
    // escaped, other characters are written as they are.
    c.peopleList.push_back({7, EUpgradeType::OilAssistant, "王小明 \"Ming\"", 1, 3, 4, 5, true});
    c.quests.active.push_back({EQuestType::VipVehiclesFilledUp, "加油 {amount} 辆", 500, 10});
    c.timePlayed = 12.5f;

    const std::string text = p.GetJson();
    engine::Json j = engine::Json::parse(text);
    EXPECT_EQ(MemberNames(j), (std::vector<std::string>{"level", "cacheId", "dollars", "activeSkin", "settings", "skins",
                                                        "levelCacheItems", "canSaveToCache", "shouldFlushProfile",
                                                        "moveLevelType", "hasFilledUpTank", "hasEquippedScooter",
                                                        "hasActivatedQuests", "levelCache"}));
    EXPECT_EQ(MemberNames(j["levelCache"]).size(), 29u);
    EXPECT_EQ(MemberNames(j["levelCache"]).front(), "saveObjects");
    EXPECT_EQ(MemberNames(j["levelCache"]).back(), "hasOpenedQuests");
    // The current level's cache is written twice, once in the list and once as levelCache. Reading
    // uses the list only, so a change made to the second copy in stored text has no effect.
    EXPECT_EQ(j["levelCache"], j["levelCacheItems"][0]);
    EXPECT_NE(text.find("\"amount\":0.90000004"), std::string::npos);
    EXPECT_NE(text.find("\"timePlayed\":12.5"), std::string::npos);
    EXPECT_NE(text.find("\"pumpAssistantSpeed\":2.5,\"oilAssistantSpeed\":1.5"), std::string::npos);
    EXPECT_NE(text.find("王小明 \\\"Ming\\\""), std::string::npos) << "non-ASCII as is, quotes escaped";
    EXPECT_EQ(text.find('\n'), std::string::npos) << "compact text";
    // This looks for a quote, a colon and a space anywhere in the text, including inside strings,
    // so sample data added above must not contain that sequence.
    EXPECT_EQ(text.find("\": "), std::string::npos) << "compact text";

    std::string error;
    auto back = Profile::Parse(text, error);
    ASSERT_TRUE(back) << error;
    // Writing the parsed profile again and comparing all the text also covers the members that
    // have no check of their own above.
    EXPECT_EQ(back->GetJson(), text);
    EXPECT_EQ(back->levelCacheItems.size(), 3u) << "the second copy of the cache is not read";
}

// The large and small values must come out without an exponent, and whole numbers keep a decimal
// point. 2.9999998 is the float just below 3, so a shorter text would read back as another number.
TEST_F(ProfileTest, FloatsAreShortestSinglePrecisionTextWithAPoint) {
    const std::pair<float, const char*> cases[] = {
        {0.3f, "0.3"}, {1.0f, "1.0"}, {2.5f, "2.5"}, {0.0f, "0.0"}, {1000000.0f, "1000000.0"},
        {0.00001f, "0.00001"}, {2.9999998f, "2.9999998"}, {-4.0f, "-4.0"}, {123456.79f, "123456.79"},
    };
    for (auto [v, text] : cases) EXPECT_EQ(JsonText::FormatFloat(v), text) << v;
}

// Members missing from the text keep the values the constructor gave them, and unknown ones are
// skipped without a report. Vibration is the exception to remember: it is off in a brand-new
// profile but on in a stored one that has no settings.
TEST_F(ProfileTest, PartialStoredTextKeepsConstructedValuesAndGetsMissingCaches) {
    PlayerPrefs::SetString("ZK_Profile_40", R"({"level":3,"dollars":500,"unknown":{"x":1}})");
    Profile& p = Profile::instance();
    EXPECT_EQ(p.level, 3);
    EXPECT_EQ(p.dollars, 500);
    EXPECT_TRUE(p.settings.isMusicEnabled);
    EXPECT_TRUE(p.settings.useVibrations) << "a stored profile without settings has both on";
    EXPECT_EQ(p.levelCacheItems.size(), 3u);
    EXPECT_TRUE(errors.empty());
}

// A settings object with one member changes just that member, so music stays on. The three listed
// caches replace the constructed ones, and the two empty ones still count as caches.
TEST_F(ProfileTest, PresentListsAndObjectsReplaceTheConstructedOnes) {
    PlayerPrefs::SetString("ZK_Profile_40", R"({"settings":{"useVibrations":false},"levelCacheItems":[{"gasQuality":2},{},{}]})");
    Profile& p = Profile::instance();
    EXPECT_TRUE(p.settings.isMusicEnabled);
    EXPECT_FALSE(p.settings.useVibrations);
    ASSERT_EQ(p.levelCacheItems.size(), 3u);
    EXPECT_EQ(p.levelCacheItems[0].gasQuality, 2);
    EXPECT_FLOAT_EQ(p.levelCacheItems[0].pumpAssistantSpeed, 2.5f) << "missing cache members keep their defaults";
}

// The four texts fail at different depths: not JSON, a list instead of an object, a wrong type in
// the profile, and a wrong type inside a cache. Each must give one report, one copy under a new
// key and a default profile.
TEST_F(ProfileTest, UnreadableStoredTextIsKeptAsideAndANewProfileStarts) {
    for (const char* bad : {"{not json", "[1,2]", R"({"level":"three"})", R"({"levelCacheItems":[{"upgrades":7}]})"}) {
        SCOPED_TRACE(bad);
        PlayerPrefs::DeleteAll();
        errors.clear();
        PlayerPrefs::SetString("ZK_Profile_40", bad);
        Profile& p = Profile::instance();
        EXPECT_EQ(p.level, 1);
        EXPECT_EQ(p.levelCacheItems.size(), 3u);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("ZK_Profile_40.corrupt."), std::string::npos);
        EXPECT_EQ(PlayerPrefs::GetString("ZK_Profile_40"), bad) << "nothing is overwritten before the next save";
        // The copy's key is read out of the message, as the text between the quote found here and
        // the next one. Rewording the message without the quotes breaks this step.
        size_t pos = errors[0].find("'ZK_Profile_40.corrupt.");
        std::string backup = errors[0].substr(pos + 1, errors[0].find('\'', pos + 1) - pos - 1);
        EXPECT_EQ(PlayerPrefs::GetString(backup), bad);
        // Without this the next round would get the profile already in memory and would not read
        // its own text.
        Profile::Flush();
    }
}

// Texts that used to end the game on every start now read as unreadable like any other.
TEST_F(ProfileTest, HugeNumbersAndDeepNestingAreUnreadableText) {
    // The columns can be counted. In the first text the number starts at column 22. In the second
    // the outer brace is level 1 and the list brackets begin at column 10, so 511 of them reach
    // level 512 at column 520, and the bracket at column 521 is the first one too deep.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"level":2,"dollars":1e309})", "(not JSON (number out of range at line 1, column 22))"},
        {"{\"skins\":" + std::string(87000, '[') + std::string(87000, ']') + ",\"level\":2}",
         "(not JSON (nested deeper than 512 levels at line 1, column 521))"},
    };
    for (const auto& [bad, reason] : cases) {
        SCOPED_TRACE(reason);
        PlayerPrefs::DeleteAll();
        errors.clear();
        PlayerPrefs::SetString("ZK_Profile_40", bad);
        EXPECT_EQ(Profile::instance().level, 1);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(reason), std::string::npos) << errors[0];
        EXPECT_EQ(PlayerPrefs::GetString("ZK_Profile_40"), bad);
        Profile::Flush();
    }
}

// The version is part of the key, so a profile saved under another number is simply not looked at.
// The new profile starts at level 1 although the older one says 2, and the older entry stays in
// the store.
TEST_F(ProfileTest, ProfilesOfOtherVersionsAreNeitherReadNorDeleted) {
    PlayerPrefs::SetString("ZK_Profile_39", R"({"level":2})");
    EXPECT_EQ(Profile::instance().level, 1);
    Profile::Flush();
    EXPECT_TRUE(PlayerPrefs::HasKey("ZK_Profile_39"));
}

TEST_F(ProfileTest, DollarOperations) {
    Profile& p = Profile::instance();
    int notified = 0;
    Profile::dollarsChanged = [&] { ++notified; };
    struct Case { int balance, remove, removed, left; };
    // RemoveDollars returns what was really taken, which is less than asked when the balance is
    // short: 300 from 200 takes 200 and leaves 0. The balance does not go negative here.
    for (Case c : {Case{200, 300, 200, 0}, Case{500, 300, 300, 200}, Case{300, 300, 300, 0}}) {
        p.dollars = c.balance;
        EXPECT_EQ(p.RemoveDollars(c.remove), c.removed);
        EXPECT_EQ(p.dollars, c.left);
    }
    EXPECT_EQ(notified, 3);
    // Assigning the field directly tells nobody, so the counter stays at 3. AddDollars and
    // ResetDollars then notify once each, which gives the 5 checked at the end. The income factor
    // of 2 turns the 10 into 20.
    p.dollars = 0;
    Profile::incomeFactor = [] { return 2; };
    p.AddDollars(10);
    EXPECT_EQ(p.dollars, 20);
    EXPECT_TRUE(p.HasDollars(20));
    EXPECT_FALSE(p.HasDollars(21));
    p.ResetDollars();
    EXPECT_EQ(p.dollars, 0);
    EXPECT_EQ(notified, 5);
}

// Starting from level 1, four calls give 2, 3, 1, 2, so the count goes back to 1 and not to 0.
TEST_F(ProfileTest, IncrementLevelWrapsAfterTheLastLevel) {
    Profile& p = Profile::instance();
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        p.IncrementLevel();
        seen.push_back(p.level);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 1, 2}));
}

TEST_F(ProfileTest, UpgradeProgressRunsInSinglePrecisionStepsUpToTheMaximum) {
    LevelCache& c = *Profile::instance().levelCache();
    // Rounding errors add up over the steps. The tenth sum is 2.9999998 and not 3.0, so an
    // eleventh step is still accepted and ends at 3.2999997. Adding in double precision or
    // rounding the sums would change these texts and could change how many steps a player can buy.
    const char* expected[] = {"0.3", "0.6", "0.90000004", "1.2", "1.5", "1.8", "2.1", "2.3999999", "2.6999998", "2.9999998", "3.2999997"};
    for (const char* amount : expected) {
        EXPECT_TRUE(c.CanUpgrade(EUpgradeType::VipTips));
        EXPECT_TRUE(c.AddUpgrade(EUpgradeType::VipTips));
        EXPECT_EQ(JsonText::FormatFloat(c.GetUpgradeByType(EUpgradeType::VipTips)->amount), amount);
    }
    EXPECT_FALSE(c.CanUpgrade(EUpgradeType::VipTips));
    EXPECT_FALSE(c.AddUpgrade(EUpgradeType::VipTips));
    EXPECT_TRUE(c.IsUpgraded(EUpgradeType::VipTips));

    // This upgrade is complete after a single step, so a second one is refused until it is
    // removed. Removing the oil assistant, which was not added, changes nothing, and the list ends
    // with the tips upgrade alone.
    EXPECT_TRUE(c.AddUpgrade(EUpgradeType::PumpAssistant_2));
    EXPECT_FLOAT_EQ(c.GetUpgradeProgress(EUpgradeType::PumpAssistant_2), 1.0f);
    EXPECT_TRUE(c.IsUpgraded(EUpgradeType::PumpAssistant_2));
    EXPECT_FALSE(c.AddUpgrade(EUpgradeType::PumpAssistant_2));
    c.RemoveUpgrade(EUpgradeType::PumpAssistant_2);
    c.RemoveUpgrade(EUpgradeType::OilAssistant);
    EXPECT_TRUE(c.CanUpgrade(EUpgradeType::PumpAssistant_2));
    EXPECT_EQ(c.upgrades.size(), 1u);

    // Owning the scooter is read from a flag in the profile and not from the cache's upgrade list,
    // so it needs no AddUpgrade.
    EXPECT_FALSE(c.IsUpgraded(EUpgradeType::Scooter));
    Profile::instance().hasEquippedScooter = true;
    EXPECT_TRUE(c.IsUpgraded(EUpgradeType::Scooter));
    EXPECT_FALSE(c.CanUpgrade(EUpgradeType::Scooter));
}

TEST_F(ProfileTest, SaveObjectsAreKeyedBagsOfTexts) {
    Profile& p = Profile::instance();
    LevelCache& c = *p.levelCache();
    SaveObject& a = c.GetOrSet("L1.Tank1");
    // The addresses are compared to show that a known key returns the stored object itself and not
    // a copy. The changes made through this reference below depend on that.
    EXPECT_EQ(&c.GetOrSet("L1.Tank1"), &a);
    EXPECT_EQ(c.saveObjects.size(), 1u);
    a.Add("amount", "10");
    a.Add("amount", "20");
    ASSERT_EQ(a.values.size(), 1u);
    EXPECT_EQ(a.Get("amount")->value, "20");
    a.Remove("amount");
    EXPECT_EQ(a.Get("amount"), nullptr);

    // An empty key is reported and adds no entry to the list, yet the call still returns instead
    // of failing.
    c.GetOrSet("");
    EXPECT_EQ(errors, (std::vector<std::string>{"Empty cache key!"}));
    EXPECT_EQ(c.saveObjects.size(), 1u);

    c.oilContainerFloors = 2;
    EXPECT_EQ(c.GetOilContainerMaxAmount(), 120);
    p.level = 1;
    // The second cache is asked while the profile is on level 1, so its place in the list does not
    // rule out the instructions.
    EXPECT_TRUE(p.levelCacheItems[1].ShouldShowOnboardingInstructions());
    c.statistics.totalUpgrades = 4;
    c.quests.timeUntilNext = 99;
    c.activeQuestBatchId = 1;
    c.ResetQuests();
    EXPECT_EQ(c.statistics.totalUpgrades, 0);
    EXPECT_EQ(c.quests.timeUntilNext, 0);
    // Resetting the quests clears the statistics and the waiting time but leaves the batch id, so
    // progress through the batches survives.
    EXPECT_EQ(c.activeQuestBatchId, 1);
}

// Each number is stored in the profile and again inside a cache, which is why two warnings are
// expected per clamped case. The exact int limits pass without a warning, and 4.0e2 is accepted
// because its value is whole even though it is written like a fraction.
TEST_F(ProfileTest, WholeNumbersBeyondAnIntAreClampedOnReading) {
    struct Case {
        const char* dollars;
        int want;
        bool beyond;
    };
    const Case cases[] = {
        {"1e10", INT_MAX, true}, {"1e308", INT_MAX, true}, {"99999999999", INT_MAX, true},
        {"18446744073709551615", INT_MAX, true}, {"-1e10", INT_MIN, true}, {"-99999999999", INT_MIN, true},
        {"2147483647", INT_MAX, false}, {"-2147483648", INT_MIN, false}, {"4.0e2", 400, false},
    };
    for (const Case& c : cases) {
        errors.clear();
        std::string error;
        auto p = Profile::Parse(std::string(R"({"dollars":)") + c.dollars +
                                    R"(,"levelCacheItems":[{"gasQuality":)" + c.dollars + "}]}",
                                error);
        ASSERT_TRUE(p) << c.dollars << ": " << error;
        EXPECT_EQ(p->dollars, c.want) << c.dollars;
        EXPECT_EQ(p->levelCacheItems[0].gasQuality, c.want) << c.dollars << " inside a cache";
        EXPECT_EQ(errors.size(), c.beyond ? 2u : 0u) << c.dollars << ": one warning per clamped value";
    }
    errors.clear();
    std::string error;
    ASSERT_TRUE(Profile::Parse(R"({"dollars":1e10})", error));
    EXPECT_EQ(errors, std::vector<std::string>{"profile.dollars: 10000000000.0 is beyond a whole number's range; read as 2147483647"});
    // A fraction is treated differently from a number that is too large: 2.5 is not rounded, and
    // the whole text is refused.
    EXPECT_FALSE(Profile::Parse(R"({"dollars":2.5})", error));
    EXPECT_EQ(error, "profile.dollars: expected a whole number");
}

TEST_F(ProfileTest, BalanceStopsAtTheLimitInsteadOfWrapping) {
    Profile& p = Profile::instance();
    p.dollars = INT_MAX - 5;
    // The sum would be 5 above the int limit, where signed overflow is undefined, so the balance
    // has to stop at INT_MAX. The doubled income of INT_MAX below tests the product in the same
    // way.
    p.AddDollars(10);
    EXPECT_EQ(p.dollars, INT_MAX);
    Profile::incomeFactor = [] { return 2; };
    p.AddDollars(INT_MAX);
    EXPECT_EQ(p.dollars, INT_MAX);
    // A negative price is paid out. The call returns the full -10 even though the balance is at
    // its limit and cannot grow.
    EXPECT_EQ(p.RemoveDollars(-10), -10);
    EXPECT_EQ(p.dollars, INT_MAX);
    // INT_MIN has no positive counterpart in an int, so simply negating the price would overflow
    // as well.
    EXPECT_EQ(p.RemoveDollars(INT_MIN), INT_MIN) << "a negative price adds at most up to the limit";
    EXPECT_EQ(p.dollars, INT_MAX);
    ASSERT_TRUE(p.Save());
    EXPECT_NE(PlayerPrefs::GetString("ZK_Profile_40").find("\"dollars\":2147483647,"), std::string::npos);
}

// A staff name (or any stored text) that picked up bytes which are not UTF-8 must not cost the
// whole profile on the next start.
TEST_F(ProfileTest, TextsWithIllFormedBytesAreWrittenSoTheyReadBack) {
    Profile& p = Profile::instance();
    // The name starts with a valid three-byte character. Then come a lone FF, a C3 without its
    // second byte, and the three bytes of an encoded surrogate. Each bad byte is replaced on its
    // own by the three bytes EF BF BD, so the result has two marks, a space and three more.
    const std::string name = "Wang \xE7\x8E\x8B\xFF\xC3 \xED\xA0\x80!";
    p.levelCache()->peopleList.push_back({1, EUpgradeType::PumpAssistant, name, 0, 1, 2, 3, false});
    // A cache key and a value get bad bytes too, an overlong form and a code point beyond the
    // Unicode range, because one unrepaired string anywhere would make the whole text unreadable.
    p.levelCache()->GetOrSet("L1.\xC0\xAF").Add("amount", "\xF4\x90\x80\x80");
    std::string error;
    auto back = Profile::Parse(p.GetJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->levelCacheItems[0].peopleList.at(0).name, "Wang \xE7\x8E\x8B\xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!");
    EXPECT_EQ(back->GetJson(), Profile::Parse(back->GetJson(), error)->GetJson()) << "repaired once, stable after";
}

// A missing list and null both mean that there is no list, which is not the same as an empty one,
// and writing keeps the two apart. Duplicates are not merged either: [0,0] comes back as [0,0].
TEST_F(ProfileTest, AbsentSkinsStayAbsentAndAreWrittenAsNull) {
    struct Case {
        const char* stored;
        const char* written;
    };
    const Case cases[] = {
        {R"({"level":2})", R"("skins":null,)"},
        {R"({"skins":null})", R"("skins":null,)"},
        {R"({"skins":[]})", R"("skins":[],)"},
        {R"({"skins":[0,0]})", R"("skins":[0,0],)"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto p = Profile::Parse(c.stored, error);
        ASSERT_TRUE(p) << error;
        EXPECT_NE(p->GetJson().find(c.written), std::string::npos) << c.stored << " -> " << p->GetJson();
    }
    EXPECT_NE(Profile::instance().GetJson().find(R"("skins":[0],)"), std::string::npos) << "a new profile owns the default skin";
}

// The store tests run against a real SQLite file.
class ProfileStoreTest : public ProfileTest {
protected:
    // The base set-up has to run first because it installs the memory store, which would otherwise
    // replace the file opened here.
    void SetUp() override {
        ProfileTest::SetUp();
        std::string error;
        auto backend = engine::SqlitePrefsBackend::Open(path, error, 50);
        ASSERT_TRUE(backend) << error;
        PlayerPrefs::SetBackend(std::move(backend));
    }
    std::vector<std::string> Sql(const std::string& sql) { return engine::test::SqlRows(path, sql); }
    // A key's storage class and bytes, as another program sees them.
    std::string Stored(const std::string& key) {
        // The type is put in front because hex alone cannot tell some values apart: the integer 40
        // and the text '40' both give 3430.
        std::vector<std::string> rows = Sql("SELECT typeof(value) || ':' || ifnull(hex(value), '') FROM prefs WHERE key = '" + key + "'");
        return rows.empty() ? "(missing)" : rows[0];
    }
    // Has to stay above path, since members are initialised in order of declaration and path is
    // built from it.
    engine::test::TempDir tmp;
    std::string path = tmp.Path("prefs.sqlite3");
};

TEST_F(ProfileStoreTest, StoredValuesThatAreNotTextAreKeptExactlyAsTheyWere) {
    struct Case {
        const char* label;
        const char* literal;
        const char* reason;
    };
    // PlayerPrefs::SetString takes text only, so the values are inserted as SQL literals. The last
    // case is a blob that is valid text but broken JSON, so its reason names the failed reading
    // and not the storage type.
    const Case cases[] = {
        {"blob of bytes", "X'7B00FF'", "the stored value is a blob that is not UTF-8 text"},
        {"integer", "40", "the stored value is an integer"},
        {"real", "4.5", "the stored value is a real number"},
        {"null", "NULL", "the stored value is null"},
        {"blob of bad JSON", "CAST('{\"level\":' AS BLOB)", "cannot be read ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PlayerPrefs::DeleteAll();
        errors.clear();
        Sql(std::string("INSERT INTO prefs VALUES('ZK_Profile_40', ") + c.literal + ")");
        const std::string original = Stored("ZK_Profile_40");

        EXPECT_EQ(Profile::instance().level, 1);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        const std::vector<std::string> kept = Sql("SELECT key FROM prefs WHERE key <> 'ZK_Profile_40'");
        ASSERT_EQ(kept.size(), 1u);
        // Searching backwards from position 0 can only match at the start, so this checks the
        // prefix of the key.
        EXPECT_EQ(kept[0].rfind("ZK_Profile_40.corrupt.", 0), 0u) << kept[0];
        EXPECT_NE(errors[0].find("it is kept as '" + kept[0] + "'"), std::string::npos) << errors[0];
        EXPECT_EQ(Stored(kept[0]), original) << "same storage class, same bytes";
        EXPECT_EQ(Stored("ZK_Profile_40"), original) << "untouched until the next save";
        Profile::Flush();
    }
}

// A blob is not refused for its type alone. If its bytes are readable JSON it loads like text,
// with no report and no copy.
TEST_F(ProfileStoreTest, AProfileStoredAsABlobOfJsonIsReadAsItsText) {
    Sql(R"(INSERT INTO prefs VALUES('ZK_Profile_40', CAST('{"level":2,"dollars":75}' AS BLOB)))");
    Profile& p = Profile::instance();
    EXPECT_EQ(p.level, 2);
    EXPECT_EQ(p.dollars, 75);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Sql("SELECT count(*) FROM prefs"), std::vector<std::string>{"1"}) << "nothing kept aside";
}

// A launch that is cut short after reading a bad profile, again and again, keeps one copy.
TEST_F(ProfileStoreTest, TheSameUnreadableTextIsKeptOnce) {
    const std::string bad(100000, '{');
    PlayerPrefs::SetString("ZK_Profile_40", bad);
    // Load() is called directly so that each round reads the store again, as a new launch would.
    // After three rounds there are two rows, the profile and one copy. The changed text then
    // replaces the profile row and adds a second copy, which makes three.
    for (int launch = 0; launch < 3; ++launch) EXPECT_FALSE(Profile::Load());
    EXPECT_EQ(Sql("SELECT count(*) FROM prefs"), std::vector<std::string>{"2"});
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[2], errors[0]) << "the later launches name the same copy";

    PlayerPrefs::SetString("ZK_Profile_40", bad + "x");
    EXPECT_FALSE(Profile::Load());
    EXPECT_EQ(Sql("SELECT count(*) FROM prefs"), std::vector<std::string>{"3"}) << "a different text gets its own copy";
}

TEST_F(ProfileStoreTest, ASaveTheStoreRefusesIsReported) {
    Profile& p = Profile::instance();
    p.dollars = 10;
    ASSERT_TRUE(p.Save());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // A second connection holds the exclusive lock, so the store cannot write until the COMMIT
    // below. The stored text is read only after that.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    p.dollars = 20;
    EXPECT_FALSE(p.Save());
    EXPECT_TRUE(Profile::LastSaveFailed());
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("database is locked"), std::string::npos) << errors[0];
    // The failed save leaves the earlier text with 10 dollars whole, while the profile in memory
    // keeps its 20. The same Save() can therefore be repeated, and its success clears the failure
    // mark.
    EXPECT_NE(PlayerPrefs::GetString("ZK_Profile_40").find("\"dollars\":10,"), std::string::npos);
    EXPECT_TRUE(p.Save());
    EXPECT_FALSE(Profile::LastSaveFailed());
}

}  // namespace
