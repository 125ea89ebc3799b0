#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/JsonText.h"
#include "persistence/Profile.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemoryPrefsBackend.h"
#include "platform/store/PlayerPrefs.h"

using namespace game;
using engine::PlayerPrefs;

namespace {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEcho(false);
        std::string error;
        ASSERT_TRUE(engine::SceneManager::SetContentRoot(FORECOURT_FIXTURES_DIR "/three-levels", error)) << error;
        PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefsBackend>());
        errorHook = engine::Debug::logMessageReceived.Subscribe(
            [this](const std::string& m, const std::string&, engine::LogType t) {
                if (t != engine::LogType::Log) errors.push_back(m);
            });
    }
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

std::vector<std::string> MemberNames(const engine::Json& j) {
    std::vector<std::string> names;
    for (auto it = j.begin(); it != j.end(); ++it) names.push_back(it.key());
    return names;
}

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
    c.AddUpgrade(EUpgradeType::GasQuality);
    c.AddUpgrade(EUpgradeType::GasQuality);
    c.AddUpgrade(EUpgradeType::GasQuality);
    c.cameraTravels.push_back(ECameraTravelType::OilTanks);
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
    EXPECT_EQ(j["levelCache"], j["levelCacheItems"][0]);
    EXPECT_NE(text.find("\"amount\":0.90000004"), std::string::npos);
    EXPECT_NE(text.find("\"timePlayed\":12.5"), std::string::npos);
    EXPECT_NE(text.find("\"pumpAssistantSpeed\":2.5,\"oilAssistantSpeed\":1.5"), std::string::npos);
    EXPECT_NE(text.find("王小明 \\\"Ming\\\""), std::string::npos) << "non-ASCII as is, quotes escaped";
    EXPECT_EQ(text.find('\n'), std::string::npos) << "compact text";
    EXPECT_EQ(text.find("\": "), std::string::npos) << "compact text";

    std::string error;
    auto back = Profile::Parse(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->GetJson(), text);
    EXPECT_EQ(back->levelCacheItems.size(), 3u) << "the second copy of the cache is not read";
}

TEST_F(ProfileTest, FloatsAreShortestSinglePrecisionTextWithAPoint) {
    const std::pair<float, const char*> cases[] = {
        {0.3f, "0.3"}, {1.0f, "1.0"}, {2.5f, "2.5"}, {0.0f, "0.0"}, {1000000.0f, "1000000.0"},
        {0.00001f, "0.00001"}, {2.9999998f, "2.9999998"}, {-4.0f, "-4.0"}, {123456.79f, "123456.79"},
    };
    for (auto [v, text] : cases) EXPECT_EQ(JsonText::FormatFloat(v), text) << v;
}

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

TEST_F(ProfileTest, PresentListsAndObjectsReplaceTheConstructedOnes) {
    PlayerPrefs::SetString("ZK_Profile_40", R"({"settings":{"useVibrations":false},"levelCacheItems":[{"gasQuality":2},{},{}]})");
    Profile& p = Profile::instance();
    EXPECT_TRUE(p.settings.isMusicEnabled);
    EXPECT_FALSE(p.settings.useVibrations);
    ASSERT_EQ(p.levelCacheItems.size(), 3u);
    EXPECT_EQ(p.levelCacheItems[0].gasQuality, 2);
    EXPECT_FLOAT_EQ(p.levelCacheItems[0].pumpAssistantSpeed, 2.5f) << "missing cache members keep their defaults";
}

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
        size_t pos = errors[0].find("'ZK_Profile_40.corrupt.");
        std::string backup = errors[0].substr(pos + 1, errors[0].find('\'', pos + 1) - pos - 1);
        EXPECT_EQ(PlayerPrefs::GetString(backup), bad);
        Profile::Flush();
    }
}

// Texts that used to end the game on every start now read as unreadable like any other.
TEST_F(ProfileTest, HugeNumbersAndDeepNestingAreUnreadableText) {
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
    for (Case c : {Case{200, 300, 200, 0}, Case{500, 300, 300, 200}, Case{300, 300, 300, 0}}) {
        p.dollars = c.balance;
        EXPECT_EQ(p.RemoveDollars(c.remove), c.removed);
        EXPECT_EQ(p.dollars, c.left);
    }
    EXPECT_EQ(notified, 3);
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
    const char* expected[] = {"0.3", "0.6", "0.90000004", "1.2", "1.5", "1.8", "2.1", "2.3999999", "2.6999998", "2.9999998", "3.2999997"};
    for (const char* amount : expected) {
        EXPECT_TRUE(c.CanUpgrade(EUpgradeType::VipTips));
        EXPECT_TRUE(c.AddUpgrade(EUpgradeType::VipTips));
        EXPECT_EQ(JsonText::FormatFloat(c.GetUpgradeByType(EUpgradeType::VipTips)->amount), amount);
    }
    EXPECT_FALSE(c.CanUpgrade(EUpgradeType::VipTips));
    EXPECT_FALSE(c.AddUpgrade(EUpgradeType::VipTips));
    EXPECT_TRUE(c.IsUpgraded(EUpgradeType::VipTips));

    EXPECT_TRUE(c.AddUpgrade(EUpgradeType::PumpAssistant_2));
    EXPECT_FLOAT_EQ(c.GetUpgradeProgress(EUpgradeType::PumpAssistant_2), 1.0f);
    EXPECT_TRUE(c.IsUpgraded(EUpgradeType::PumpAssistant_2));
    EXPECT_FALSE(c.AddUpgrade(EUpgradeType::PumpAssistant_2));
    c.RemoveUpgrade(EUpgradeType::PumpAssistant_2);
    c.RemoveUpgrade(EUpgradeType::OilAssistant);
    EXPECT_TRUE(c.CanUpgrade(EUpgradeType::PumpAssistant_2));
    EXPECT_EQ(c.upgrades.size(), 1u);

    EXPECT_FALSE(c.IsUpgraded(EUpgradeType::Scooter));
    Profile::instance().hasEquippedScooter = true;
    EXPECT_TRUE(c.IsUpgraded(EUpgradeType::Scooter));
    EXPECT_FALSE(c.CanUpgrade(EUpgradeType::Scooter));
}

TEST_F(ProfileTest, SaveObjectsAreKeyedBagsOfTexts) {
    Profile& p = Profile::instance();
    LevelCache& c = *p.levelCache();
    SaveObject& a = c.GetOrSet("L1.Tank1");
    EXPECT_EQ(&c.GetOrSet("L1.Tank1"), &a);
    EXPECT_EQ(c.saveObjects.size(), 1u);
    a.Add("amount", "10");
    a.Add("amount", "20");
    ASSERT_EQ(a.values.size(), 1u);
    EXPECT_EQ(a.Get("amount")->value, "20");
    a.Remove("amount");
    EXPECT_EQ(a.Get("amount"), nullptr);

    c.GetOrSet("");
    EXPECT_EQ(errors, (std::vector<std::string>{"Empty cache key!"}));
    EXPECT_EQ(c.saveObjects.size(), 1u);

    c.oilContainerFloors = 2;
    EXPECT_EQ(c.GetOilContainerMaxAmount(), 120);
    p.level = 1;
    EXPECT_TRUE(p.levelCacheItems[1].ShouldShowOnboardingInstructions());
    c.statistics.totalUpgrades = 4;
    c.quests.timeUntilNext = 99;
    c.activeQuestBatchId = 1;
    c.ResetQuests();
    EXPECT_EQ(c.statistics.totalUpgrades, 0);
    EXPECT_EQ(c.quests.timeUntilNext, 0);
    EXPECT_EQ(c.activeQuestBatchId, 1);
}

}  // namespace
