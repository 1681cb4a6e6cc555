/*
 * Tests the seeded generator Rng and the shared generator behind the static Random functions.
 * Every draw moves the 64-bit state on, so sequences can be replayed by saving and restoring it,
 * and two generators agree only while they make the same calls in the same order. Float ranges
 * include both ends and integer ranges leave out the top. The statistical checks use fixed seeds,
 * so they give the same result on every run.
 */
#include <climits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "engine/math/Rng.h"

namespace engine {
namespace {

// States whose next draw has all 24 value bits set / clear, found by search once, so the
// inclusive ends of the float ranges can be shown directly.
constexpr std::uint64_t kStateDrawingOne = 9799082925047041819ULL;
constexpr std::uint64_t kStateDrawingZero = 6917602695194568899ULL;

TEST(Rng, SameSeedSameSequenceAndStateReplays) {
    Rng a(1234), b(1234), c(1235);
    // Neighbouring seeds may agree on single draws, so one difference in a hundred is enough.
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t x = a.NextUInt();
        ASSERT_EQ(x, b.NextUInt());
        differs |= x != c.NextUInt();
    }
    EXPECT_TRUE(differs);
    const std::uint64_t saved = a.State();
    std::vector<float> first;
    for (int i = 0; i < 10; ++i) first.push_back(a.Range(-5.0f, 5.0f));
    a.SetState(saved);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(-5.0f, 5.0f), first[static_cast<std::size_t>(i)]);
}

TEST(Rng, FloatRangesIncludeBothEnds) {
    Rng rng(0);
    rng.SetState(kStateDrawingOne);
    EXPECT_EQ(rng.Value(), 1.0f);
    // Value() has moved the state on, so it must be set again before the next draw.
    rng.SetState(kStateDrawingOne);
    // The largest draw has to land on the upper end exactly. Scaling by the width and adding the
    // lower end must not round to a neighbouring float.
    EXPECT_EQ(rng.Range(0.85f, 1.4f), 1.4f);
    rng.SetState(kStateDrawingZero);
    EXPECT_EQ(rng.Value(), 0.0f);
    rng.SetState(kStateDrawingZero);
    EXPECT_EQ(rng.Range(0.85f, 1.4f), 0.85f);

    Rng r2(99);
    for (int i = 0; i < 10000; ++i) {
        const float v = r2.Range(0.05f, 0.5f);
        ASSERT_GE(v, 0.05f);
        ASSERT_LE(v, 0.5f);
        const float w = r2.Range(3.0f, -3.0f);  // reversed ends are fine
        ASSERT_GE(w, -3.0f);
        ASSERT_LE(w, 3.0f);
    }
    EXPECT_EQ(r2.Range(2.5f, 2.5f), 2.5f);
}

TEST(Rng, IntRangesExcludeTheTop) {
    Rng rng(5);
    struct Case {
        int a, b;
    };
    // The span from INT_MIN to INT_MAX does not fit in an int, so the width has to be computed in
    // a wider or unsigned type. The last case checks a range right below the largest int.
    const Case cases[] = {{0, 3}, {-30, 30}, {0, 360}, {1, 2}, {INT_MIN, INT_MAX}, {INT_MAX - 2, INT_MAX}};
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            const int v = rng.Range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
            seen.insert(v);
        }
        // With at most 60 values, each is expected 83 times or more in 5000 draws, so a missing
        // one means a fault in the range. Wider spans cannot be covered by this many draws.
        if (static_cast<long long>(c.b) - c.a <= 60) {
            EXPECT_EQ(static_cast<long long>(seen.size()),
                      static_cast<long long>(c.b) - c.a);  // every value shows
        }
    }
    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(rng.Range(5, 5), 5);
    EXPECT_EQ(rng.Range(5, 4), 5);
    // Six buckets stay within a few percent of even.
    int counts[6] = {};
    // Each bucket expects 60000 / 6 = 10000 hits with a standard deviation of about 91, so 400
    // leaves more than four deviations of room.
    for (int i = 0; i < 60000; ++i) ++counts[rng.Range(0, 6)];
    for (int n : counts) EXPECT_NEAR(n, 10000, 400);
}

TEST(Rng, GeometricDraws) {
    Rng rng(11);
    double sumLen = 0;
    Vector3 sumDir;
    Vector3 sumRotated;
    for (int i = 0; i < 20000; ++i) {
        const Vector3 in = rng.InsideUnitSphere();
        ASSERT_LE(in.SqrMagnitude(), 1.0f);
        sumLen += in.Magnitude();
        ASSERT_LE(rng.InsideUnitCircle().SqrMagnitude(), 1.0f);
        const Vector3 on = rng.OnUnitSphere();
        ASSERT_NEAR(on.Magnitude(), 1.0f, 1e-5f);
        sumDir += on;
        const Quaternion q = rng.RotationUniform();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        sumRotated += q * Vector3::forward;
    }
    EXPECT_NEAR(sumLen / 20000, 0.75, 0.01);  // mean radius of a uniform ball is 3/4
    // Even directions cancel out. The mean of 20000 random unit vectors has a length of about 1 /
    // sqrt(20000) = 0.007, so 0.02 leaves room for chance yet shows a lean to one side.
    EXPECT_LT((sumDir / 20000).Magnitude(), 0.02f);
    EXPECT_LT((sumRotated / 20000).Magnitude(), 0.02f);
}

TEST(Random, SharedGeneratorIsSeedable) {
    Random::InitState(42);
    // The reference has to mirror each shared call in the same order, because one extra draw on
    // either side would shift all that follow.
    Rng reference(42);
    EXPECT_EQ(Random::Range(0, 1000), reference.Range(0, 1000));
    EXPECT_EQ(Random::Value(), reference.Value());
    EXPECT_EQ(Random::Range(-1.0f, 1.0f), reference.Range(-1.0f, 1.0f));
    EXPECT_EQ(Random::OnUnitSphere(), reference.OnUnitSphere());
    const std::uint64_t state = Random::State();
    const Vector3 next = Random::InsideUnitSphere();
    Random::SetState(state);
    EXPECT_EQ(Random::InsideUnitSphere(), next);
    // Both calls must refer to one object. A copy would draw from a state of its own.
    EXPECT_EQ(&Random::Generator(), &Random::Generator());
}

}  // namespace
}  // namespace engine
