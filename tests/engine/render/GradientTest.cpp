/*
 * Evaluates one gradient at a table of times, then checks a default-built gradient and a
 * two-colour one.
 */
#include <gtest/gtest.h>

#include "engine/render/Gradient.h"

namespace engine {
namespace {

TEST(GradientTest, BlendsBetweenKeysAndHoldsTheEnds) {
    Gradient g;
    // The colour keys are out of time order on purpose. Colour and alpha blend separately: at 0.25
    // red and green are half each, while alpha is 1 - 0.25 = 0.75.
    g.SetKeys({{Color::blue, 1.0f}, {Color::red, 0.0f}, {Color::green, 0.5f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    const struct {
        float t;
        Color expected;
    } cases[] = {
        {-1.0f, {1, 0, 0, 1}},           {0.0f, {1, 0, 0, 1}},
        {0.25f, {0.5f, 0.5f, 0, 0.75f}}, {0.5f, {0, 1, 0, 0.5f}},
        {0.75f, {0, 0.5f, 0.5f, 0.25f}}, {2.0f, {0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        const Color got = g.Evaluate(c.t);
        EXPECT_NEAR(got.r, c.expected.r, 1e-6f) << c.t;
        EXPECT_NEAR(got.g, c.expected.g, 1e-6f) << c.t;
        EXPECT_NEAR(got.b, c.expected.b, 1e-6f) << c.t;
        EXPECT_NEAR(got.a, c.expected.a, 1e-6f) << c.t;
    }
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::white);
    EXPECT_EQ(Gradient(Color::red, Color::clear).Evaluate(1.0f), Color::clear);
}

}  // namespace
}  // namespace engine
