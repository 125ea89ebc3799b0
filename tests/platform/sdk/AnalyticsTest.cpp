/*
 * Checks the event log end to end: events enter through the channel calls, the Analytics calls or
 * AppendTexts, and the tests read the log file back. The fixture opens the log in a temporary
 * folder and then fixes the clock, so a whole line can be compared, time included. Lines are
 * parsed where their meaning matters and compared as raw bytes where the exact text does.
 * Configure decides where the log goes, so tests call it again to see what a repeated, empty or
 * blocked path does.
 */
#include <fstream>
#include <limits>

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
        // A quarter second is exact in binary, so the time read back from text equals this literal
        // without a tolerance.
        Sdk::analytics().clock = [] { return 1700000000.25; };
    }
    std::vector<Json> Lines() { return test::ReadJsonLines(config.analyticsPath); }

    test::TempDir dir;
    // Kept as a member so that a test can configure again with the same path and Lines() still
    // reads the right file.
    SdkConfig config;
};

TEST_F(AnalyticsTest, ChannelEventsAreOneJsonObjectPerLine) {
    TjManager::TJCustomEvent("app_home_show");
    // The newline must be escaped in the file; written raw, it would split this event over two
    // lines and spoil the count of 5.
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
    // An empty reason is still written as a key, not left out.
    EXPECT_EQ(lines[4]["parameters"], (Json{{"level", "3"}, {"reason", ""}}));
}

TEST_F(AnalyticsTest, ReopeningAppendsToTheSameFile) {
    TjManager::TJCustomEvent("first");
    // Opens the same path a second time; if that truncated the file, only "second" would be left.
    Configure(config);
    TjManager::TJCustomEvent("second");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "first");
    EXPECT_EQ(lines[1]["name"], "second");
}

TEST_F(AnalyticsTest, DesignEventsOnlyAfterInitialize) {
    // The refused event must leave no trace: the two lines counted below come from the two calls
    // after Initialize.
    EXPECT_FALSE(Analytics::NewDesignEvent("Exception"));
    Analytics::Initialize();
    EXPECT_TRUE(Analytics::NewDesignEvent("Exception"));
    EXPECT_TRUE(Analytics::NewDesignEvent("Score", 2.5f));
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["sdk"], "analytics");
    EXPECT_EQ(lines[0]["name"], "Exception");
    // 2.5f converts to double without error, so plain equality holds; a value such as 0.1f would
    // not match 0.1 here.
    EXPECT_EQ(lines[1]["parameters"]["value"], 2.5);
}

TEST_F(AnalyticsTest, NoPathDropsEventsAndUnwritablePathReportsWhy) {
    SdkConfig none;
    Configure(none);
    TjManager::TJCustomEvent("dropped");
    // The event counts even though there is nowhere to write it.
    EXPECT_EQ(Sdk::analytics().eventCount(), 1u);
    EXPECT_FALSE(Sdk::analytics().isOpen());

    SdkConfig blocked;
    // The parent of this path is an ordinary file, so the folder for the log cannot be created.
    blocked.analyticsPath = dir.WriteFile("file", "x") + "/analytics.jsonl";
    std::string error;
    EXPECT_FALSE(Sdk::Configure(blocked, error));
    EXPECT_FALSE(error.empty());
    TjManager::TJCustomEvent("dropped");  // must not throw or crash
}

// Text events skip the JSON tree and reuse one buffer: each line must still be byte for byte
// what the tree writes, a long line must leave nothing behind in the next, and texts that
// are not UTF-8 get the tree's repair.
TEST_F(AnalyticsTest, TextEventsAreWrittenAsTheTreeWritesThem) {
    struct Case {
        double time;
        std::string name, key, value;
    };
    // The 300-letter name is followed by a short one to expose leftovers in the shared buffer.
    // Infinity has no JSON number and the tree writes null for it; the last row holds bytes that
    // are not valid UTF-8.
    const Case cases[] = {
        {1700000000.25, "ad_video_ready", "ad_pos", "double_mfzs"},
        {1766570400.0, "self_map", "unlock", "油罐 \"2\"\n第二\\ \t\b\f\r"},
        {0.1, "x", "", std::string("\x01\x1f\x7f", 3)},
        {1e21, std::string(300, 'n'), "k", "v"},
        {-2.5e-7, "short", "a", "b"},
        {std::numeric_limits<double>::infinity(), "inf", "a", "b"},
        {3.0, "bad", "pos", "\xff\xfe broken \xc3"},
    };
    std::string expected;
    for (const Case& c : cases) {
        // The time is copied into the lambda, so the clock does not depend on the array. The last
        // one set stays in force after the loop, which is why the line without texts carries 3.0.
        Sdk::analytics().clock = [t = c.time] { return t; };
        Sdk::analytics().AppendTexts("kvel", c.name, {{c.key, c.value}});
        // Keys are assigned in the order the log writes them, because the comparison below is by
        // bytes, not by content.
        Json line = Json::object();
        line["time"] = c.time;
        line["sdk"] = "kvel";
        line["name"] = c.name;
        line["parameters"] = Json{{c.key, c.value}};
        // With the default handler, dump would throw on the invalid bytes; replace puts U+FFFD in
        // their place.
        expected += line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    }
    Sdk::analytics().AppendTexts("kvel", "none", {});
    expected += "{\"time\":3.0,\"sdk\":\"kvel\",\"name\":\"none\",\"parameters\":{}}\n";
    // Binary mode keeps line ends untranslated, so the bytes compared are the bytes on disk.
    std::ifstream in(config.analyticsPath, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, expected);
    EXPECT_EQ(Sdk::analytics().eventCount(), std::size(cases) + 1);
}

}  // namespace
