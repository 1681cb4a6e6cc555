/*
 * Each helper returns a gtest AssertionResult, so callers wrap it in EXPECT_TRUE or ASSERT_TRUE
 * and get the operands and the tolerance or angle in the failure message.
 */
#pragma once
// Tolerant comparisons for maths tests; the printed operands make failures readable.

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine::test {

// The tolerance bounds the distance between the two points, not each component separately. A NaN
// distance fails the comparison and is therefore reported as a failure.
inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tol = 1e-5f) {
    if (Vector3::Distance(actual, expected) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

inline ::testing::AssertionResult Near(const Vector2& actual, const Vector2& expected, float tol = 1e-5f) {
    if (Vector2::Distance(actual, expected) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

// Same rotation (q and -q are the same rotation), within tolDegrees.
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float tolDegrees = 1e-2f) {
    // Kept in a variable because the failure message prints it; the angle is in degrees.
    const float angle = Quaternion::Angle(actual, expected);
    if (angle <= tolDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual << " differs from " << expected << " by " << angle << " deg";
}

}  // namespace engine::test
