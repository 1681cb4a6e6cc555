// Weighted random choice and the probability list built on it (fixed seeds).

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "framework/core/ProbabilityList.h"
#include "framework/core/ProbabilityUtils.h"

namespace Vardex {
namespace {

// Draws repeatedly from weighted choices and checks that items win as often as their weights say,
// first on plain weight vectors and then on lists that pair items with weights. The fixture
// reseeds the random generator before each test, so the draws are repeatable and do not depend on
// which tests ran earlier. Where only one item can win the tests expect it on each draw; where
// several can, they compare a share or the set of items seen.
class ProbabilityTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Random::InitState(1234); }
};

TEST_F(ProbabilityTest, ZeroWeightsAreNeverChosenExceptOnAnExactZeroDraw) {
    const std::vector<int32_t> weights{0, 0, 5};
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(ProbabilityUtils::RandomChoiceFollowingDistribution(weights), 2);
    // With a total of 0 every draw is exactly 0, which the first running sum (0) meets.
    const std::vector<float> none{0.0f, 0.0f};
    EXPECT_EQ(ProbabilityUtils::RandomChoiceFollowingDistribution(none), 0);
    // Without weights there is no index to return, so the result is -1 and callers must check it
    // before indexing.
    EXPECT_EQ(ProbabilityUtils::RandomChoiceFollowingDistribution(std::vector<float>{}), -1);
}

TEST_F(ProbabilityTest, ChoicesFollowTheWeights) {
    const std::vector<float> weights{1.0f, 3.0f};
    int second = 0;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i)
        second += ProbabilityUtils::RandomChoiceFollowingDistribution(weights) == 1;
    // The share expected is 3 / (1 + 3) = 0.75. Over 4000 draws its standard deviation is about
    // 0.007, so 0.03 leaves room for more than four deviations.
    EXPECT_NEAR(static_cast<double>(second) / kDraws, 0.75, 0.03);
}

TEST_F(ProbabilityTest, RandomItemUsesTheIntegerWeights) {
    ProbabilityList<std::string> list;
    EXPECT_EQ(list.GetRandomItem(), "") << "nothing from an empty list";
    list.m_Items = {"common", "never", "rare"};
    list.m_Probabilities = {90, 0, 10};
    std::set<std::string> seen;
    for (int i = 0; i < 500; ++i) seen.insert(list.GetRandomItem());
    EXPECT_EQ(seen, (std::set<std::string>{"common", "rare"}));
}

TEST_F(ProbabilityTest, MissingWeightsCountAsZero) {
    ProbabilityList<int> list;
    list.m_Items = {1, 2, 3};
    list.m_Probabilities = {0, 4};  // one weight short
    for (int i = 0; i < 200; ++i) EXPECT_EQ(list.GetRandomItem(), 2);
    list.m_Probabilities = {0, 0, 0, 9};  // one weight too many
    // The surplus 9 belongs to no item and must not enter the total. The three real weights sum to
    // 0, so the first item wins.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(list.GetRandomItem(), 1);
}

TEST_F(ProbabilityTest, RandomItemsDrawsAtMostHalfTheListWithoutRepeats) {
    struct Case {
        const char* what;
        int count, iterations;
        bool result;
        size_t drawn;
    };
    // The limit is half the list rounded down: 3 / 2 = 1, 10 / 2 = 5 and 1 / 2 = 0. Drawing
    // nothing gives false.
    const Case cases[] = {
        {"three items give one", 3, 5, true, 1},        {"ten items give five distinct", 10, 5, true, 5},
        {"fewer iterations than half", 10, 2, true, 2}, {"one item gives none", 1, 5, false, 0},
        {"zero iterations", 10, 0, false, 0},           {"negative iterations", 10, -3, false, 0},
    };
    for (const Case& c : cases) {
        ProbabilityList<int> list;
        for (int i = 0; i < c.count; ++i) list.m_Items.push_back(i), list.m_Probabilities.push_back(10 + i);
        // The 99 put in beforehand must be gone afterwards, even when nothing is drawn.
        std::vector<int> items{99};
        EXPECT_EQ(list.GetRandomItems(c.iterations, items), c.result) << c.what;
        EXPECT_EQ(items.size(), c.drawn) << c.what;
        EXPECT_EQ(std::set<int>(items.begin(), items.end()).size(), items.size()) << c.what << ": no repeats";
    }
}

TEST_F(ProbabilityTest, ElementsAreChosenByTheirFloatProbabilities) {
    const std::vector<ProbabilityList<int>::ProbabilityElement> elements{{7, 0.0f}, {8, 0.5f}};
    // This static overload returns the element's index, 1, not its item, 8.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ProbabilityList<int>::GetRandomItem(elements), 1);
}

}  // namespace
}  // namespace Vardex
