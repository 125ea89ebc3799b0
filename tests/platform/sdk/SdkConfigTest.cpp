/*
 * Checks how remote config values reach an SdkConfig and which source wins when several name the
 * same key. Tests fill a config through one entry point: a single key=value text, a JSON file, the
 * content folder's file, or an argument list. They then compare the remoteConfig map, where values
 * are held as text, or the error string. A file loaded by name replaces keys already set, while
 * the content folder's file only adds missing ones.
 */
#include <gtest/gtest.h>

#include "../store/TempDir.h"
#include "platform/sdk/SdkConfig.h"

using namespace engine;

namespace {

TEST(SdkConfigTest, RemoteValueAssignments) {
    struct Case {
        const char* text;
        bool ok;
        const char* key;
        const char* value;
    };
    // The first '=' splits key from value, so "url=a=b" gives key "url" and value "a=b". An empty
    // value is accepted; an empty key or a text with no '=' is refused.
    const Case cases[] = {
        {"jg=60", true, "jg", "60"},
        {"wcp=", true, "wcp", ""},
        {"url=a=b", true, "url", "a=b"},
        {"=5", false, "", ""},
        {"novalue", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SdkConfig config;
        std::string error;
        EXPECT_EQ(config.SetRemoteValue(c.text, error), c.ok);
        if (c.ok) EXPECT_EQ(config.remoteConfig.at(c.key), c.value);
        else EXPECT_FALSE(error.empty());
    }
}

TEST(SdkConfigTest, LoadsFlatJsonAsText) {
    test::TempDir dir;
    SdkConfig config;
    // jg starts at 40 and the file says 60, so the file must win; keep is not in the file and must
    // survive the load.
    config.remoteConfig["jg"] = "40";
    config.remoteConfig["keep"] = "me";
    std::string error;
    ASSERT_TRUE(config.LoadRemoteConfig(dir.WriteFile("rc.json", R"({"jg": 60, "wcp": "30", "on": true})"), error))
        << error;
    EXPECT_EQ(config.remoteConfig,
              (std::map<std::string, std::string>{{"jg", "60"}, {"wcp", "30"}, {"on", "true"}, {"keep", "me"}}));
}

TEST(SdkConfigTest, BadRemoteConfigFilesChangeNothing) {
    test::TempDir dir;
    struct Case {
        std::string name, text, error;
    };
    // Columns count from 1. In deep.json the outer object is level 1 and the first '[' stands at
    // column 8, so the 512th '[' at column 519 opens level 513, one past the limit. The newline in
    // the key of key.json must come out escaped, which keeps the error on one line.
    const Case files[] = {
        {"broken.json", "{\"jg\": ", "invalid JSON at line 1, column 8"},
        {"array.json", "[1, 2]", "expected an object of key/value pairs"},
        {"nested.json", R"({"jg": "60", "deep": {"x": 1}})", "value of \"deep\" must be text, a number or a boolean"},
        {"huge.json", R"({"jg": 1e309})", "number out of range at line 1, column 8"},
        {"deep.json", "{\"jg\": " + std::string(87000, '[') + std::string(87000, ']') + ", \"x\": 1}",
         "nested deeper than 512 levels at line 1, column 519"},
        {"key.json", "{\"line\\nbreak\": {}}", "value of \"line\\nbreak\" must be text, a number or a boolean"},
    };
    for (const Case& c : files) {
        SCOPED_TRACE(c.name);
        SdkConfig config;
        std::string error;
        const std::string path = dir.WriteFile(c.name, c.text);
        EXPECT_FALSE(config.LoadRemoteConfig(path, error));
        EXPECT_EQ(error, path + ": " + c.error);
        // nested.json holds a usable "jg" beside the bad "deep"; one bad value must reject the
        // whole file, not just its own key.
        EXPECT_TRUE(config.remoteConfig.empty());
    }
    SdkConfig config;
    std::string error;
    EXPECT_FALSE(config.LoadRemoteConfig(dir.Path("missing.json"), error));
    EXPECT_NE(error.find("missing.json"), std::string::npos);
}

// The content folder's values fill in under the command line's; a folder without the file
// serves nothing, and a broken file is refused with the command line's values kept.
TEST(SdkConfigTest, ShippedRemoteConfigSitsUnderTheCommandLine) {
    test::TempDir dir;
    std::string error;
    SdkConfig none;
    EXPECT_TRUE(none.LoadShippedRemoteConfig(dir.Path("nothing"), error)) << error;
    EXPECT_TRUE(none.remoteConfig.empty());

    dir.WriteFile("remote-config.json", R"({"jg": 120, "wcp": "60"})");
    SdkConfig config;
    config.remoteConfig["jg"] = "30";
    ASSERT_TRUE(config.LoadShippedRemoteConfig(dir.Path(""), error)) << error;
    EXPECT_EQ(config.remoteConfig, (std::map<std::string, std::string>{{"jg", "30"}, {"wcp", "60"}}));

    dir.WriteFile("remote-config.json", "{\"jg\": ");
    SdkConfig broken;
    broken.remoteConfig["jg"] = "30";
    EXPECT_FALSE(broken.LoadShippedRemoteConfig(dir.Path(""), error));
    EXPECT_NE(error.find("remote-config.json"), std::string::npos);
    EXPECT_EQ(broken.remoteConfig, (std::map<std::string, std::string>{{"jg", "30"}}));
}

TEST(SdkConfigTest, ConsumesItsOptionsAndLeavesTheRest) {
    test::TempDir dir;
    std::string file = dir.WriteFile("rc.json", R"({"wcp": "10"})");
    // Both option spellings appear, "--name value" and "--name=value". "--config=x=" is cut at its
    // first '=', leaving the assignment "x=", so x is set to empty text.
    std::vector<std::string> args = {"--headless", "--cohort", "Rush Hour, Best Offer", "--config", "jg=60",
                                     "--channel=oppo", "--frames", "100", "--remote-config=" + file, "--config=x=", "--ads", "close"};
    SdkConfig config;
    std::string error;
    ASSERT_TRUE(config.ConsumeArgs(args, error)) << error;
    EXPECT_EQ(args, (std::vector<std::string>{"--headless", "--frames", "100"}));
    EXPECT_EQ(config.cohort, "Rush Hour, Best Offer");
    EXPECT_EQ(config.channel, "oppo");
    EXPECT_EQ(config.adAnswer, AdAnswer::Close);
    EXPECT_EQ(config.remoteConfig, (std::map<std::string, std::string>{{"jg", "60"}, {"wcp", "10"}, {"x", ""}}));
}

TEST(SdkConfigTest, OptionErrors) {
    // args is a copy because ConsumeArgs edits the list it is given. The first entry spells out
    // its type so that the type of the braced list can be deduced.
    for (std::vector<std::string> args : {std::vector<std::string>{"--cohort"}, {"--config", "oops"},
                                          {"--remote-config", "/nonexistent/rc.json"}, {"--ads", "maybe"}}) {
        SCOPED_TRACE(args[0]);
        SdkConfig config;
        std::string error;
        EXPECT_FALSE(config.ConsumeArgs(args, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
