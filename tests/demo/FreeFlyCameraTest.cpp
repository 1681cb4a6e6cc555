/*
 * Drives a camera with pushed input and stepped frames, then reads its states and transform. Input
 * and direct edits change the target state, and the camera's position eases after it, so tests of
 * steering read the target while tests of easing read the position. Pushed input counts only from
 * the next frame, which is why each push is followed by a call to Frames before anything is
 * checked.
 */
#include <cmath>

#include "DemoTest.h"
#include "demo/FreeFly_Camera.h"
#include "engine/input/Cursor.h"

namespace demo_test {
namespace {

using engine::KeyCode;
using engine::Vector3;

constexpr int kSecondary = 1;

class FreeFlyCameraTest : public DemoTest {
protected:
    // The transform is set before the component is added, so the camera finds its starting pose
    // already in place. A second call replaces the pointer but leaves the earlier object in the
    // scene.
    FreeFly_Camera* MakeCamera(const Vector3& position = Vector3::zero,
                               const Vector3& angles = Vector3::zero) {
        engine::GameObject* go = engine::GameObject::Create("FreeFly");
        go->GetTransform().SetPosition(position);
        go->GetTransform().SetEulerAngles(angles);
        camera = go->AddComponent<FreeFly_Camera>();
        return camera;
    }
    Vector3 Position() const { return camera->GetTransform().Position(); }

    FreeFly_Camera* camera = nullptr;
};

TEST_F(FreeFlyCameraTest, BothStatesStartWhereTheCameraIs) {
    MakeCamera({1.0f, 2.0f, 3.0f}, {10.0f, 20.0f, 0.0f});
    for (const FreeFly_Camera::CameraState* s :
         {&camera->m_TargetCameraState, &camera->m_InterpolatingCameraState}) {
        EXPECT_FLOAT_EQ(s->x, 1.0f);
        EXPECT_FLOAT_EQ(s->y, 2.0f);
        EXPECT_FLOAT_EQ(s->z, 3.0f);
        EXPECT_NEAR(s->pitch, 10.0f, 1e-3f);
        EXPECT_NEAR(s->yaw, 20.0f, 1e-3f);
    }
    Frames(3);  // no input: the camera does not drift
    EXPECT_LT(Vector3::Distance(Position(), {1.0f, 2.0f, 3.0f}), 1e-4f);
}

// The distance left shrinks as 0.01 to the power of t / 0.2, whatever the frame length. Halfway
// through the time 0.1 of the jump is left, so x is 9; at the end 0.01 is left, so x is 9.9.
TEST_F(FreeFlyCameraTest, Covers99PercentOfAJumpInPositionLerpTimeAtAnyFrameRate) {
    for (const int fps : {20, 30, 50, 60, 144, 240}) {
        SCOPED_TRACE(fps);
        MakeCamera();
        ASSERT_FLOAT_EQ(camera->positionLerpTime, 0.2f);
        camera->m_TargetCameraState.x = 10.0f;
        const int frames = static_cast<int>(std::lround(0.2 * fps));
        // The frame time is stretched to make whole frames fill exactly 0.2 s: at 144 fps 28.8
        // frames round to 29, split into 14 and 15.
        const float dt = 0.2f / static_cast<float>(frames);
        const int half = frames / 2;
        Frames(half, dt);
        const double partial = 10.0 * (1.0 - std::pow(0.01, static_cast<double>(half) / frames));
        EXPECT_NEAR(Position().x, partial, 0.001) << "the same curve on the way";
        Frames(frames - frames / 2, dt);
        EXPECT_NEAR(Position().x, 9.9f, 0.001f);
        // The engine lives through the whole loop, so the old camera is switched off before the
        // next is made.
        camera->GetGameObject().SetActive(false);
    }
}

// Times below 0.001 count as 0.001 and times above 1 count as 1. Without the upper limit, 5 would
// give about 0.6 after one second instead of 0.99. A frame of no length moves nothing.
TEST_F(FreeFlyCameraTest, BlendFractionHoldsLerpTimesToTheirRange) {
    EXPECT_FLOAT_EQ(FreeFly_Camera::BlendFraction(0.0f, 1.0f / 60.0f),
                    FreeFly_Camera::BlendFraction(0.001f, 1.0f / 60.0f));
    EXPECT_FLOAT_EQ(FreeFly_Camera::BlendFraction(-1.0f, 0.5f), FreeFly_Camera::BlendFraction(0.001f, 0.5f));
    EXPECT_FLOAT_EQ(FreeFly_Camera::BlendFraction(5.0f, 1.0f), 0.99f);
    EXPECT_FLOAT_EQ(FreeFly_Camera::BlendFraction(0.2f, 0.0f), 0.0f);
}

TEST_F(FreeFlyCameraTest, FliesAlongItsOwnViewScaledByBoostAndShift) {
    MakeCamera(Vector3::zero, {0.0f, 90.0f, 0.0f});  // facing +x
    camera->boost = 0.0f;
    Hold(KeyCode::W);
    Frames(60);
    // Sixty frames make one second, so at boost 0 the speed is 1 unit per second.
    EXPECT_NEAR(camera->m_TargetCameraState.x, 1.0f, 1e-3f);
    EXPECT_NEAR(camera->m_TargetCameraState.z, 0.0f, 1e-3f);

    Hold(KeyCode::LeftShift);
    Wheel(5.0f);  // boost 1: twice the speed
    Frames(60);
    EXPECT_NEAR(camera->boost, 1.0f, 1e-5f);
    // Boost doubles the speed and shift multiplies it by ten, which adds 20 units in the second.
    EXPECT_NEAR(camera->m_TargetCameraState.x, 1.0f + 20.0f, 1e-2f);

    Release(KeyCode::W);
    Release(KeyCode::LeftShift);
    Hold(KeyCode::E);
    Hold(KeyCode::Q);  // up and down cancel
    Frames(10);
    EXPECT_NEAR(camera->m_TargetCameraState.y, 0.0f, 1e-5f);
}

TEST_F(FreeFlyCameraTest, LooksAroundOnlyWhileTheSecondaryButtonIsHeld) {
    MakeCamera();
    PointerAt({400.0f, 300.0f});
    Frames(1);
    const float yaw = camera->m_TargetCameraState.yaw;
    PointerAt({410.0f, 300.0f});  // Mouse X 1: sensitivity 2.5
    Frames(1);
    EXPECT_FLOAT_EQ(camera->m_TargetCameraState.yaw, yaw);

    Press(kSecondary);
    // The press gets a frame of its own, so the cursor is locked before the move that is measured.
    Frames(1);
    EXPECT_EQ(engine::Cursor::LockState(), engine::CursorLockMode::Locked);
    PointerAt({420.0f, 310.0f});  // Mouse X 1, Mouse Y 1 (pitch input -1 unless inverted)
    Frames(1);
    // The curve is read at the length of the whole move, the root of 2 for (1, 1), and that one
    // factor scales both axes.
    const float s = camera->mouseSensitivityCurve.Evaluate(std::sqrt(2.0f));
    EXPECT_NEAR(camera->m_TargetCameraState.yaw, yaw + s, 1e-4f);
    EXPECT_NEAR(camera->m_TargetCameraState.pitch, -s, 1e-4f);

    camera->invertY = true;
    PointerAt({420.0f, 320.0f});
    Frames(1);
    EXPECT_NEAR(camera->m_TargetCameraState.pitch, -s + camera->mouseSensitivityCurve.Evaluate(1.0f), 1e-4f);

    Lift(kSecondary);
    Frames(1);
    EXPECT_EQ(engine::Cursor::LockState(), engine::CursorLockMode::None);
    EXPECT_TRUE(engine::Cursor::Visible());
}

TEST_F(FreeFlyCameraTest, EscapeQuits) {
    MakeCamera();
    Frames(1);
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    Hold(KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    // Cleared so that the request does not stay set for a later test.
    engine::Application::ClearQuitRequest();
}

}  // namespace
}  // namespace demo_test
