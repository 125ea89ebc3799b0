#include "../store/TempDir.h"
#include "SdkFixture.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/kvel/TjManager.h"

using namespace engine;
using namespace engine::Kvel;

namespace {

class AnalyticsTest : public test::SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        config.analyticsPath = dir.Path("data/sub/analytics.jsonl");  // folders made on demand
        Configure(config);
        Sdk::analytics().clock = [] { return 1700000000.25; };
    }
    std::vector<Json> Lines() { return test::ReadJsonLines(config.analyticsPath); }

    test::TempDir dir;
    SdkConfig config;
};

TEST_F(AnalyticsTest, ChannelEventsAreOneJsonObjectPerLine) {
    TjManager::TJCustomEvent("app_home_show");
    TjManager::TJCustomEvent("self_map", {{"unlock", "油罐 \"2\"\n第二"}});
    TjManager::StartLevel("3");
    TjManager::FailLevel("3", "");
    TjManager::FinishLevel("3", "");

    auto lines = Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], (Json{{"time", 1700000000.25}, {"sdk", "kvel"}, {"name", "app_home_show"},
                              {"parameters", Json::object()}}));
    EXPECT_EQ(lines[1]["parameters"]["unlock"], "油罐 \"2\"\n第二") << "quotes, newlines and UTF-8 survive";
    EXPECT_EQ(lines[2]["name"], "level_start");
    EXPECT_EQ(lines[2]["parameters"], (Json{{"level", "3"}}));
    EXPECT_EQ(lines[3]["name"], "level_fail");
    EXPECT_EQ(lines[4]["name"], "level_finish");
    EXPECT_EQ(lines[4]["parameters"], (Json{{"level", "3"}, {"reason", ""}}));
}

TEST_F(AnalyticsTest, ReopeningAppendsToTheSameFile) {
    TjManager::TJCustomEvent("first");
    Configure(config);
    TjManager::TJCustomEvent("second");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "first");
    EXPECT_EQ(lines[1]["name"], "second");
}

TEST_F(AnalyticsTest, DesignEventsOnlyAfterInitialize) {
    EXPECT_FALSE(Analytics::NewDesignEvent("Exception"));
    Analytics::Initialize();
    EXPECT_TRUE(Analytics::NewDesignEvent("Exception"));
    EXPECT_TRUE(Analytics::NewDesignEvent("Score", 2.5f));
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["sdk"], "analytics");
    EXPECT_EQ(lines[0]["name"], "Exception");
    EXPECT_EQ(lines[1]["parameters"]["value"], 2.5);
}

TEST_F(AnalyticsTest, NoPathDropsEventsAndUnwritablePathReportsWhy) {
    SdkConfig none;
    Configure(none);
    TjManager::TJCustomEvent("dropped");
    EXPECT_EQ(Sdk::analytics().eventCount(), 1u);
    EXPECT_FALSE(Sdk::analytics().isOpen());

    SdkConfig blocked;
    blocked.analyticsPath = dir.WriteFile("file", "x") + "/analytics.jsonl";
    std::string error;
    EXPECT_FALSE(Sdk::Configure(blocked, error));
    EXPECT_FALSE(error.empty());
    TjManager::TJCustomEvent("dropped");  // must not throw or crash
}

}  // namespace
