/*
 * Checks matrix results against values worked out another way: by quaternion and vector
 * arithmetic, by trigonometry for the projections, or by hand. Matrices come mostly from the
 * static factories, then points go through MultiplyPoint3x4, MultiplyPoint (which divides by w) or
 * MultiplyVector (which leaves out translation). Near absorbs rounding, while exact equality is
 * kept for values that should pass through untouched. Degenerate input has fixed answers: identity
 * from Perspective and Ortho, zero from Inverse. The tests share no state.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Matrix4x4.h"

namespace engine {
namespace {

using test::Near;

TEST(Matrix4x4, TrsAppliesScaleThenRotationThenTranslation) {
    const Vector3 pos{1, 2, 3};
    const Quaternion rot = Quaternion::Euler(10, 70, -20);
    const Vector3 scale{2, 0.5f, 3};
    const Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
    const Vector3 p{0.3f, -1, 4};
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), pos + rot * Vector3::Scale(scale, p), 1e-5f));
    // The bottom row of a TRS matrix leaves w at 1, so the divide in MultiplyPoint must change
    // nothing here.
    EXPECT_TRUE(Near(m.MultiplyPoint(p), m.MultiplyPoint3x4(p), 1e-5f));
    // A direction has no place, so pos is missing from the expected value.
    EXPECT_TRUE(Near(m.MultiplyVector(p), rot * Vector3::Scale(scale, p), 1e-5f));
    EXPECT_EQ(m.GetPosition(), pos);
    // The rightmost factor acts on the point first, so this order means scale, rotate, translate.
    const Matrix4x4 composed = Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale);
    EXPECT_TRUE(Near(composed.MultiplyPoint3x4(p), m.MultiplyPoint3x4(p), 1e-5f));
}

TEST(Matrix4x4, IndexingIsRowThenColumn) {
    Matrix4x4 m = Matrix4x4::Translate({1, 2, 3});
    EXPECT_EQ(m(0, 3), 1.0f);
    EXPECT_EQ(m(1, 3), 2.0f);
    EXPECT_EQ(m(2, 3), 3.0f);
    EXPECT_EQ(m.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(m.GetRow(0), Vector4(1, 0, 0, 1));
    // Column 0 becomes 5, 6, 7, 8 from the top, so the 7 sits at row 2, column 0, and the
    // transpose moves it to row 0, column 2.
    m.SetColumn(0, {5, 6, 7, 8});
    EXPECT_EQ(m(2, 0), 7.0f);
    EXPECT_EQ(m.Transpose()(0, 2), 7.0f);
    EXPECT_EQ(Matrix4x4(), Matrix4x4::identity);
}

TEST(Matrix4x4, InverseAndSingularMatrices) {
    const Matrix4x4 m = Matrix4x4::TRS({4, -2, 1}, Quaternion::Euler(30, 60, 90), {2, 2, 0.5f});
    const Vector3 p{1, 2, 3};
    EXPECT_TRUE(Near(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-5f));
    EXPECT_NEAR(Matrix4x4::Scale({2, 3, 4}).Determinant(), 24.0f, 1e-5f);
    // A zero scale has no inverse: the result is the zero matrix, never NaNs.
    EXPECT_EQ(Matrix4x4::TRS({1, 2, 3}, Quaternion::identity, {1, 0, 1}).Inverse(), Matrix4x4::zero);
}

TEST(Matrix4x4, PerspectiveMapsTheLeftHandedFrustumToGlClipSpace) {
    const float nearZ = 0.3f, farZ = 100.0f, fov = 60.0f, aspect = 16.0f / 9.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, nearZ, farZ);
    // Half the height of the view at depth d is tanHalf * d. At 60 degrees tanHalf is about 0.577,
    // so the top edge at depth 10 lies at y = 5.77.
    const float tanHalf = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    struct Case {
        Vector3 view;
        Vector3 ndc;
    };
    const Case cases[] = {
        {{0, 0, nearZ}, {0, 0, -1}},
        {{0, 0, farZ}, {0, 0, 1}},
        {{0, tanHalf * 10, 10}, {0, 1, 0}},           // top edge of the vertical field of view
        {{aspect * tanHalf * 10, 0, 10}, {1, 0, 0}},  // right edge
    };
    for (const Case& c : cases) {
        const Vector3 ndc = p.MultiplyPoint(c.view);
        EXPECT_NEAR(ndc.x, c.ndc.x, 1e-4f) << c.view;
        EXPECT_NEAR(ndc.y, c.ndc.y, 1e-4f) << c.view;
        // A z of 0 in a case means "not checked". Depth is not linear in clip space: with these
        // planes a depth of 10 lands near 0.95, not near 0. The two cases on the planes already
        // fix the mapping.
        if (c.ndc.z != 0) {
            EXPECT_NEAR(ndc.z, c.ndc.z, 1e-4f) << c.view;
        }
    }
    EXPECT_EQ((p * Vector4(0, 0, 10, 1)).w, 10.0f);                            // clip w is the view depth
    EXPECT_EQ(Matrix4x4::Perspective(60, 0, 0.3f, 100), Matrix4x4::identity);  // minimised window
}

TEST(Matrix4x4, OrthoMapsTheBoxToUnitCube) {
    // Depth runs from 1 to 11, so z maps as (z - 6) / 5: 1 goes to -1 and 11 goes to 1.
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -3, 3, 1, 11);
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -3, 1}), {-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({4, 3, 11}), {1, 1, 1}));
    // Left equals right, so the width to divide by is zero and identity is expected instead.
    EXPECT_EQ(Matrix4x4::Ortho(1, 1, 0, 1, 0, 1), Matrix4x4::identity);
}

TEST(Matrix4x4, LookAtIsTheInverseCameraTransform) {
    const Vector3 eye{3, 4, -5}, target{0, 1, 2};
    const Matrix4x4 view = Matrix4x4::LookAt(eye, target);
    // The target lies straight ahead on +z at its distance.
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(target), {0, 0, Vector3::Distance(eye, target)}, 1e-4f));
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(eye), Vector3::zero, 1e-5f));
    // With unit scale this is the camera's own placement in the world, so its inverse must agree
    // with the view matrix on an arbitrary point.
    const Matrix4x4 camera =
        Matrix4x4::TRS(eye, Quaternion::LookRotation(target - eye), Vector3::one).Inverse();
    const Vector3 p{1, -2, 7};
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(p), camera.MultiplyPoint3x4(p), 1e-4f));
    // Looking straight down still gives a finite, usable matrix.
    const Matrix4x4 down = Matrix4x4::LookAt({0, 10, 0}, Vector3::zero);
    // The origin lies on the view axis, so this result does not depend on which roll the matrix
    // picks for a vertical view.
    EXPECT_TRUE(Near(down.MultiplyPoint3x4(Vector3::zero), {0, 0, 10}, 1e-5f));
}

TEST(Matrix4x4, MultiplyPointSkipsTheDivideWhenWIsZero) {
    // With the bottom row zero, w comes out as 0 for every point. Dividing would give an infinite
    // x and NaN for y and z; skipping it leaves x = 1 * 2 and the others 0.
    Matrix4x4 m = Matrix4x4::zero;
    m(0, 0) = 1;
    const Vector3 r = m.MultiplyPoint({2, 3, 4});
    EXPECT_EQ(r, Vector3(2, 0, 0));
}

}  // namespace
}  // namespace engine
