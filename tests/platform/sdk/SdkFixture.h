#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/reflect/Json.h"
#include "platform/sdk/ScriptedAdPresenter.h"
#include "platform/sdk/Sdk.h"

namespace engine::test {

// A World, a scripted presenter and a fresh SDK session per test.
class SdkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        Sdk::Reset();
        Sdk::SetPresenter(&presenter);
    }
    void TearDown() override {
        Sdk::Reset();
        Debug::SetEcho(true);
    }
    void Configure(const SdkConfig& config) {
        std::string error;
        ASSERT_TRUE(Sdk::Configure(config, error)) << error;
        Sdk::SetPresenter(&presenter);
    }
    void NextFrame() { world.Step(1.0f / 60.0f); }

    World world;
    ScriptedAdPresenter presenter;
};

// Every line of a JSON Lines file, parsed; a line that is not JSON fails the test.
inline std::vector<Json> ReadJsonLines(const std::string& path) {
    std::vector<Json> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        Json j = Json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
        out.push_back(j);
    }
    return out;
}

}  // namespace engine::test
