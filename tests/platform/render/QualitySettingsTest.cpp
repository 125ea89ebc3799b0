/*
 * Checks the table of quality presets and the switching between them. The fixture resets the
 * static settings around each test, so a test can rely on the start-up level and leaves no changed
 * level to the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RenderTestSupport.h"

using namespace engine;

namespace {

class QualitySettingsTest : public test::RenderFixture {};

TEST_F(QualitySettingsTest, SixPresetsFromCheapestToRichest) {
    const auto& presets = QualitySettings::presets();
    ASSERT_EQ(presets.size(), 6u);
    EXPECT_EQ(QualitySettings::names(),
              (std::vector<std::string>{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}));
    EXPECT_FALSE(presets[0].shadows);
    EXPECT_TRUE(presets[2].shadows);
    // Neighbours may be equal, but no step up the list may lower one of these values.
    for (size_t i = 1; i < presets.size(); ++i) {
        EXPECT_GE(presets[i].msaaSamples, presets[i - 1].msaaSamples) << i;
        EXPECT_GE(presets[i].resolutionScale, presets[i - 1].resolutionScale) << i;
        EXPECT_GE(presets[i].shadowDistance, presets[i - 1].shadowDistance) << i;
    }
    EXPECT_FLOAT_EQ(presets[5].resolutionScale, 1.0f);
}

TEST_F(QualitySettingsTest, LevelIsClampedAndChangesAreAnnouncedOnce) {
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(QualitySettings::targetFrameRate, -1);

    std::vector<int> heard;
    QualitySettings::onLevelChanged = [&](int level) { heard.push_back(level); };
    struct Case {
        int requested;
        int level;
    } cases[] = {{0, 0}, {0, 0}, {9, 5}, {-3, 0}, {2, 2}};
    for (const Case& c : cases) {
        QualitySettings::SetQualityLevel(c.requested);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level) << c.requested;
        EXPECT_EQ(QualitySettings::current().name, QualitySettings::names()[static_cast<size_t>(c.level)]);
    }
    // Five requests give four calls: the second 0 changes nothing and stays silent, 9 is heard as
    // 5 and -3 as 0, so listeners get the clamped level and not the requested one.
    EXPECT_EQ(heard, (std::vector<int>{0, 5, 0, 2}));
}

}  // namespace
