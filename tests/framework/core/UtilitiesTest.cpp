// Vector, colour, transform and list helpers.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "../../engine/core/EngineFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "framework/core/ColorUtils.h"
#include "framework/core/Extensions.h"
#include "framework/core/MATH_UTILS.h"
#include "framework/core/Vector3Utils.h"

namespace Vardex {
namespace {

using engine::Vector3;

// Checks helper results against values worked out by hand, mostly from small tables run in a loop.
// Pure functions are tested with plain TEST, while checks that need transforms use the
// TransformHelpersTest fixture and create their objects inside the test. ExpectNear compares
// component by component with a small tolerance, because rotated vectors carry rounding error;
// results that must be exact use EXPECT_EQ instead.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

TEST(MathUtilsTest, NaNSafeVectorZeroesOnlyNaNs) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Each component is handled separately: a NaN becomes 0, while infinity passes through
    // unchanged.
    EXPECT_EQ(MATH_UTILS::GetNaNSafeVector3({nan, 2.0f, inf}), (Vector3{0.0f, 2.0f, inf}));
    EXPECT_EQ(MATH_UTILS::GetNaNSafeVector3({-1.0f, nan, nan}), (Vector3{-1.0f, 0.0f, 0.0f}));
}

TEST(MathUtilsTest, BezierIsSmoothstepOfTheClampedTime) {
    // Pairs of input time and expected result. For 0.25 the smoothstep t * t * (3 - 2t) gives
    // 0.0625 * 2.5 = 0.15625. The inputs -1 and 3 show the clamp: without it, 3 would give 9 * -3
    // = -27 instead of 1.
    const float cases[][2] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.15625f},
                              {0.5f, 0.5f},  {1.0f, 1.0f}, {3.0f, 1.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(MATH_UTILS::GetBezier(c[0]), c[1]) << c[0];
}

TEST(MathUtilsTest, ArchVerticesStepFromStartTowardEnd) {
    struct Case {
        int requested, made;
    };
    // The requested count is held between 3 and 100, so 0 yields 3 vertices and 150 yields 100,
    // while counts inside the range are kept.
    for (const Case c : {Case{0, 3}, Case{3, 3}, Case{4, 4}, Case{10, 10}, Case{150, 100}}) {
        auto v = MATH_UTILS::GetArchVertices(Vector3::forward, Vector3::right, 2.0f, c.requested);
        ASSERT_EQ(static_cast<int>(v.size()), c.made) << c.requested;
        ExpectNear(v.front(), Vector3::forward, "the first one is the start direction");
        // The quarter turn is divided by the vertex count, not by the count minus one, so the end
        // direction itself is never reached. With 4 vertices the step is 22.5 degrees and they lie
        // at 0, 22.5, 45 and 67.5.
        const float step = 90.0f / static_cast<float>(c.made);
        for (int i = 0; i < c.made; ++i) {
            // The angle has no sign, so this check alone would also accept an arch turning left;
            // the check on x below settles the side.
            EXPECT_NEAR(Vector3::Angle(Vector3::forward, v[i]), step * i, 1e-2f) << c.requested << " #" << i;
            EXPECT_NEAR(v[i].y, 0.0f, 1e-5f) << "stays in the plane of both directions";
            EXPECT_GE(v[i].x, -1e-6f) << "turns toward the end direction";
        }
    }
}

class TransformHelpersTest : public engine::testing::EngineTest {};

TEST_F(TransformHelpersTest, ArchVerticesAreTurnedByTheTransform) {
    auto* t = &engine::GameObject::Create("Space")->GetTransform();
    t->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    auto v = MATH_UTILS::GetArchVertices(Vector3::forward, Vector3::right, 1.0f, 4, t);
    // The rotation applies to the finished directions, so the arch that began at forward now
    // begins at right.
    ExpectNear(v.front(), Vector3::right, "forward turned by a yaw of 90");
}

TEST_F(TransformHelpersTest, VectorsMoveBetweenLocalAndWorldSpace) {
    auto* a = &engine::GameObject::Create("A")->GetTransform();
    auto* b = &engine::GameObject::Create("B")->GetTransform();
    a->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    a->SetPosition({5, 5, 5});  // positions play no part
    b->SetRotation(engine::Quaternion::Euler(0, -90, 0));
    ExpectNear(Vector3Utils::LocalToWorld(*a, Vector3::forward), Vector3::right, "local to world");
    ExpectNear(Vector3Utils::WorldToLocal(*a, Vector3::right), Vector3::forward, "world to local");
    // Goes through world space: a's forward is world right, and undoing b's yaw of -90 turns right
    // by +90, which gives back.
    ExpectNear(Vector3Utils::Convert(Vector3::forward, *a, *b), Vector3::back, "a's forward seen from b");
}

TEST(Vector3UtilsTest, JitterIsRelativeSoZeroComponentsStayZero) {
    // A fixed seed makes the 200 random draws the same on every run.
    engine::Random::InitState(7);
    for (int i = 0; i < 200; ++i) {
        // An amount of 1 lets a component move by up to its own size either way, so 2 lands
        // between 0 and 4, and 0 has nothing to scale.
        const Vector3 v = Vector3Utils::JitterVector({0, 2, 0}, 1, 1, 1);
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_GE(v.y, 0.0f);
        EXPECT_LE(v.y, 4.0f);
    }
    EXPECT_EQ(Vector3Utils::JitterVector({1, 2, 3}, 0, 0, 0), (Vector3{1, 2, 3}));
}

TEST(ColorUtilsTest, ColoursToHexAndBack) {
    struct Case {
        engine::Color color;
        const char* hex;
    };
    const Case cases[] = {
        {engine::Color::red, "#FF0000"},
        {engine::Color{0, 0, 0, 0}, "#000000"},
        {engine::Color{1, 1, 1, 0.2f}, "#FFFFFF"},
        {engine::Color{0, 128 / 255.0f, 1, 1}, "#0080FF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorUtils::ColorToHex(c.color), c.hex);
        // ColorToHex writes a leading '#', but HexToColor takes bare digits, so the pointer skips
        // one character.
        const engine::Color back = ColorUtils::HexToColor(c.hex + 1);
        // The round trip is compared as hex because alpha is not written out: the transparent
        // black row comes back with alpha 1.
        EXPECT_EQ(ColorUtils::ColorToHex(back), c.hex);
        EXPECT_EQ(back.a, 1.0f);
    }
    // Lower-case digits are accepted as well.
    EXPECT_EQ(ColorUtils::HexToColor("00ff80"), (engine::Color{0, 1, 128 / 255.0f, 1}));
}

TEST(ColorUtilsTest, MalformedHexIsReportedAndGivesBlack) {
    engine::LogCapture capture;
    // Covers empty text, a leading '#', too few digits, seven digits, letters outside the hex
    // range, and eight digits.
    for (const char* bad : {"", "#FF0000", "FF00", "FF00000", "GG0000", "FF0000FF"}) {
        EXPECT_EQ(ColorUtils::HexToColor(bad), engine::Color::black) << bad;
    }
    // One message for each of the six inputs above.
    EXPECT_EQ(capture.Count("[ColorUtils] - A colour needs six hex digits"), 6);
}

TEST_F(TransformHelpersTest, FindDeepChildPrefersADirectChildThenSearchesDepthFirst) {
    auto* root = engine::GameObject::Create("Root");
    auto make = [](const char* name, engine::GameObject* parent) {
        return engine::GameObject::Create(name, &parent->GetTransform());
    };
    auto* a = make("A", root);
    // This Target sits under Root/A/A1 and is created before the direct child of the same name, so
    // a plain depth-first walk from the root would meet it first.
    auto* deepTarget = make("Target", make("A1", a));
    auto* b = make("B", root);
    auto* direct = make("Target", root);
    auto* bChild = make("Only", b);
    bChild->SetActive(false);
    // Placed in A's second branch, so the search has to come back out of A1 before it can find it.
    auto* deepest = make("Deep", make("A2", a));

    EXPECT_EQ(Extensions::FindDeepChild(root->GetTransform(), "Target"), &direct->GetTransform());
    EXPECT_EQ(Extensions::FindDeepChild(a->GetTransform(), "Target"), &deepTarget->GetTransform());
    EXPECT_EQ(Extensions::FindDeepChild(root->GetTransform(), "Only"), &bChild->GetTransform())
        << "inactive too";
    EXPECT_EQ(Extensions::FindDeepChild(root->GetTransform(), "Deep"), &deepest->GetTransform());
    EXPECT_EQ(Extensions::FindDeepChild(root->GetTransform(), "Root"), nullptr)
        << "the parent itself is not a child";
    EXPECT_EQ(Extensions::FindDeepChild(root->GetTransform(), "Missing"), nullptr);
}

TEST(ExtensionsTest, RangesIndicesAndCopies) {
    EXPECT_TRUE(Extensions::IsInRangeLimitsExcluded(0.5f, 0.0f, 1.0f));
    EXPECT_FALSE(Extensions::IsInRangeLimitsExcluded(1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(Extensions::IsInRangeLimitsIncluded(1.0f, 0.0f, 1.0f));
    EXPECT_FALSE(Extensions::IsInRangeLimitsIncluded(1.5f, 0.0f, 1.0f));

    const std::vector<int> list{1, 2, 3};
    // 3 equals the list size and is the first index past the end.
    for (int i : {-1, 3, 100}) EXPECT_FALSE(Extensions::IndexIsValid(list, i)) << i;
    for (int i : {0, 2}) EXPECT_TRUE(Extensions::IndexIsValid(list, i)) << i;

    const std::vector<int> empty;
    // The element type is spelled out because it cannot be deduced from nullptr. A null list and
    // an empty one both give no value.
    EXPECT_FALSE(Extensions::CopyOther<int>(nullptr).has_value());
    EXPECT_FALSE(Extensions::CopyOther(&empty).has_value());
    EXPECT_EQ(Extensions::CopyOther(&list).value(), list);
}

}  // namespace
}  // namespace Vardex
