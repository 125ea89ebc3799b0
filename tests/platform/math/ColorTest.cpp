/*
 * Checks colour arithmetic, in which alpha is scaled, multiplied, blended and compared like the
 * other channels.
 */
#include <gtest/gtest.h>

#include "platform/math/Color.h"

namespace engine {
namespace {

TEST(Color, ArithmeticAndLerp) {
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f).a, 1.0f);
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color::gray);
    // A blend factor of 3 is clamped to 1, so the result stops at white.
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 3.0f), Color::white);
    EXPECT_EQ(Color::Lerp(Color::clear, Color::red, 0.5f), Color(0.5f, 0, 0, 0.5f));
    EXPECT_EQ(Color::white * Color(0.2f, 0.4f, 0.6f, 0.8f), Color(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(Color::magenta * 0.5f, Color(0.5f, 0, 0.5f, 0.5f));
    EXPECT_NE(Color::red, Color(1, 0, 0, 0.99f));
}

}  // namespace
}  // namespace engine
