/*
 * Drives a top-down camera with simulated keys, pointer and wheel, then checks its target,
 * distance, angles and position. Input set between frames takes effect in the next Frames call, so
 * tests set it first and step afterwards. Expected values come from the camera's rates multiplied
 * by the frame time. Loops that make several cameras destroy the old one and step a frame first,
 * so that two cameras do not answer the same input.
 */
#include <memory>
#include <vector>

#include "DemoTest.h"
#include "demo/TopDown_Camera.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Terrain.h"
#include "engine/render/TerrainData.h"

namespace demo_test {
namespace {

using engine::KeyCode;
using engine::Vector3;

constexpr int kMiddle = 2;
// The frame time that the expected values assume for a plain Frames call. A rate of 50 degrees a
// second gives 50 / 60, about 0.83 degrees a frame.
constexpr float kDt = 1.0f / 60.0f;

class TopDownCameraTest : public DemoTest {
protected:
    // A started camera at yaw 0, pitch 45, with its pointer resting mid-screen.
    TopDown_Camera* MakeCamera() {
        engine::GameObject* go = engine::GameObject::Create("TopDown");
        go->GetTransform().SetEulerAngles({45.0f, 0.0f, 0.0f});
        camera = go->AddComponent<TopDown_Camera>();
        // Placed before the first frame, so the pointer starts away from the edge bands and its
        // arrival is not taken for a drag.
        PointerAt(kScreenCentre);
        Frames(1);
        return camera;
    }
    float Pitch() const { return camera->GetTransform().EulerAngles().x; }
    float SignedYaw() const {
        // Angles read back from 0 to 360, so a small left turn of -0.83 arrives as 359.17 and is
        // mapped back here for comparison.
        const float yaw = camera->GetTransform().EulerAngles().y;
        return yaw > 180.0f ? yaw - 360.0f : yaw;
    }

    TopDown_Camera* camera = nullptr;
};

TEST_F(TopDownCameraTest, StartsHalfwayBetweenTheZoomBoundsAndLooksAtItsTarget) {
    MakeCamera();
    // The midpoint of the zoom bounds 5 and 100: (5 + 100) / 2.
    EXPECT_FLOAT_EQ(camera->currentCameraDistance, 52.5f);
    const engine::Transform& t = camera->GetTransform();
    EXPECT_LT(Vector3::Distance(t.Position() + t.Forward() * 52.5f, camera->cameraTarget), 1e-3f);
}

TEST_F(TopDownCameraTest, OppositeKeysCancelExceptThatEAndRWin) {
    MakeCamera();
    // Without smoothing the whole step shows in one frame, so it can be compared with rate times
    // frame time.
    camera->smoothing = false;
    // The zoom step depends on this distance: from 52.5 at ratio 2, one frame takes off 200 / 60,
    // about 3.33, and leaves about 49.17.
    const float startDistance = camera->currentCameraDistance;

    Hold(KeyCode::A);
    Hold(KeyCode::D);
    Hold(KeyCode::Q);
    Hold(KeyCode::E);
    Hold(KeyCode::F);
    Hold(KeyCode::R);
    Frames(1);

    EXPECT_EQ(camera->cameraTarget, Vector3::zero) << "A and D cancel";
    EXPECT_NEAR(SignedYaw(), -50.0f * kDt, 1e-3f) << "E wins over Q: a turn of -1";
    // R wins over F: zooming in, at the ratio of the distance halfway out (2).
    EXPECT_NEAR(camera->currentCameraDistance, startDistance - 2.0f * 100.0f * kDt, 1e-3f);
}

TEST_F(TopDownCameraTest, PitchStaysBetween5And80Degrees) {
    MakeCamera();
    Press(kMiddle);
    float y = kScreenCentre.y;
    for (int i = 0; i < 30; ++i) {  // dragging down tilts the view down, far past the limit
        y -= 10.0f;
        PointerAt({kScreenCentre.x, y});
        Frames(1);
        // Checked in every frame, since a limit that is overshot and then corrected would pass a
        // check made after the loop alone.
        ASSERT_LE(Pitch(), 80.0f + 1e-3f);
    }
    EXPECT_NEAR(Pitch(), 80.0f, 1e-3f);
    // Twice the frames of the first drag, because the way back from 80 to 5 is 75 degrees, against
    // 35 from 45 to 80.
    for (int i = 0; i < 60; ++i) {
        y += 10.0f;
        PointerAt({kScreenCentre.x, y});
        Frames(1);
        ASSERT_GE(Pitch(), 5.0f - 1e-3f);
    }
    EXPECT_NEAR(Pitch(), 5.0f, 1e-3f);
}

TEST_F(TopDownCameraTest, ACameraTiltedUpComesDownToTheLowestPitchNotTheHighest) {
    MakeCamera();
    camera->GetTransform().SetEulerAngles({-20.0f, 30.0f, 0.0f});  // reads back as pitch 340
    Frames(1);
    // Clamping the raw reading of 340 would give 80. The result is 5 only if the angle is first
    // taken as -20.
    EXPECT_NEAR(Pitch(), 5.0f, 1e-3f);
    EXPECT_NEAR(SignedYaw(), 30.0f, 1e-3f);
}

TEST_F(TopDownCameraTest, DistanceStaysBetweenTheZoomBounds) {
    MakeCamera();
    Hold(KeyCode::F);
    // Two seconds is ample for the 47.5 units from 52.5 to 100, so it is the bound that ends the
    // zoom.
    Frames(120);
    EXPECT_FLOAT_EQ(camera->currentCameraDistance, 100.0f);
    Release(KeyCode::F);
    Wheel(500.0f);  // far more than the whole range in one frame
    Frames(1);
    EXPECT_FLOAT_EQ(camera->currentCameraDistance, 5.0f);
    // The target is still at the origin, so the length of the position vector is the distance from
    // it.
    EXPECT_NEAR(camera->GetTransform().Position().Magnitude(), 5.0f, 1e-3f);
}

TEST_F(TopDownCameraTest, ZoomingAtDistance100IsThreeTimesAsFastAsAtDistance5) {
    struct Case {
        bool correctRatio;
        float expectedRatio;
    };
    for (const Case c : {Case{true, 3.0f}, Case{false, 1.0f}}) {
        SCOPED_TRACE(c.correctRatio);
        MakeCamera();
        camera->correctZoomingOutRatio = c.correctRatio;

        // Starting on a bound, the camera can move only inwards: it zooms in from 100 and out from
        // 5. The opposite keys would be clamped to a step of zero.
        camera->currentCameraDistance = 100.0f;
        Hold(KeyCode::R);
        Frames(1);
        const float farStep = 100.0f - camera->currentCameraDistance;
        Release(KeyCode::R);

        camera->currentCameraDistance = 5.0f;
        Hold(KeyCode::F);
        Frames(1);
        const float nearStep = camera->currentCameraDistance - 5.0f;
        Release(KeyCode::F);
        Frames(1);

        // Also keeps the division below from running on a zero step.
        EXPECT_GT(nearStep, 0.0f);
        EXPECT_NEAR(farStep / nearStep, c.expectedRatio, 1e-3f);
        engine::Destroy(&camera->GetGameObject());
        Frames(1);
    }
}

TEST_F(TopDownCameraTest, PanningMovesTheTargetAlongTheGroundWhateverThePitch) {
    MakeCamera();
    camera->smoothing = false;
    // Leaves the plain pan speed of 10 units a second: six frames are a tenth of a second and move
    // the target by 1 unit.
    camera->increaseSpeedWhenZoomedOut = false;
    // At pitch 60 the view direction points mostly downwards. Panning along it unflattened would
    // sink the target and cover only half the distance along x, since cos 60 is 0.5.
    camera->GetTransform().SetEulerAngles({60.0f, 90.0f, 0.0f});  // facing +x
    Hold(KeyCode::W);
    Frames(6);
    EXPECT_NEAR(camera->cameraTarget.x, 10.0f * 6.0f * kDt, 1e-3f);
    EXPECT_NEAR(camera->cameraTarget.y, 0.0f, 1e-4f);
    EXPECT_NEAR(camera->cameraTarget.z, 0.0f, 1e-4f);
}

TEST_F(TopDownCameraTest, AnyPanInputCancelsFollowingAndGoTo) {
    enum class Pan { Key, ScreenEdge, ShiftMiddleDrag };
    for (const Pan pan : {Pan::Key, Pan::ScreenEdge, Pan::ShiftMiddleDrag}) {
        SCOPED_TRACE(static_cast<int>(pan));
        MakeCamera();
        engine::GameObject* target = engine::GameObject::Create("Target");
        target->GetTransform().SetPosition({30.0f, 0.0f, 30.0f});
        // GoTo has to come before Follow because it ends any following; in the other order both
        // modes could not be active together.
        camera->GoTo({-40.0f, 0.0f, 0.0f});
        camera->Follow(target);
        Frames(2);
        // Both modes must have survived two idle frames, so that their end below can be put down
        // to the pan input.
        ASSERT_TRUE(camera->objectToFollow);
        ASSERT_TRUE(camera->doingAutoMovement);

        switch (pan) {
            case Pan::Key:
                Hold(KeyCode::D);
                break;
            case Pan::ScreenEdge:
                // Near the top edge, with x left in the middle so that the side bands play no
                // part.
                PointerAt({kScreenCentre.x, 590.0f});
                break;
            case Pan::ShiftMiddleDrag:
                Hold(KeyCode::LeftShift);
                Press(kMiddle);
                PointerAt({kScreenCentre.x + 20.0f, kScreenCentre.y});
                break;
        }
        Frames(1);
        EXPECT_FALSE(camera->objectToFollow);
        EXPECT_FALSE(camera->doingAutoMovement);

        // Lets go of keys and buttons. A key still held would pan in the next pass and cancel both
        // modes before they are checked.
        engine::Input::Reset();
        engine::Destroy(&camera->GetGameObject());
        engine::Destroy(target);
        Frames(1);
    }
}

TEST_F(TopDownCameraTest, FollowingAndGoToCloseInByTheirFractionEachFrame) {
    MakeCamera();
    engine::GameObject* target = engine::GameObject::Create("Target");
    target->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    camera->Follow(target);
    Frames(1);
    EXPECT_NEAR(camera->cameraTarget.x, 1.0f, 1e-4f);  // a tenth of the way, whatever the frame time
    // A frame six times as long still covers a tenth of what is left: 1 + 0.1 * 9 = 1.9.
    Frames(1, 0.1f);
    EXPECT_NEAR(camera->cameraTarget.x, 1.9f, 1e-4f);

    camera->GoTo({0.0f, 0.0f, 20.0f});
    EXPECT_FALSE(camera->objectToFollow);
    int frames = 0;
    // The cap turns a goal that is not reached into a failed check instead of an endless loop.
    while (camera->doingAutoMovement && frames < 200) {
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(camera->doingAutoMovement);
    EXPECT_LT(Vector3::Distance(camera->cameraTarget, {0.0f, 0.0f, 20.0f}), 1.0f);
}

TEST_F(TopDownCameraTest, ScreenEdgesPanOnlyOnceThePointerHasBeenReported) {
    // Built without MakeCamera, which would report a pointer position before the first frame.
    engine::GameObject* go = engine::GameObject::Create("TopDown");
    go->GetTransform().SetEulerAngles({45.0f, 0.0f, 0.0f});
    camera = go->AddComponent<TopDown_Camera>();
    camera->smoothing = false;
    Frames(10);  // the pointer still reads (0, 0), the bottom-left corner
    EXPECT_EQ(camera->cameraTarget, Vector3::zero);

    // At yaw 0 the left edge pans along -x; the centred y keeps the target from moving along z.
    PointerAt({10.0f, kScreenCentre.y});  // inside the left band
    Frames(1);
    EXPECT_LT(camera->cameraTarget.x, 0.0f);
    EXPECT_NEAR(camera->cameraTarget.z, 0.0f, 1e-5f);
}

TEST_F(TopDownCameraTest, TheJumpToTheFirstReportedPointerIsNoDrag) {
    engine::GameObject* go = engine::GameObject::Create("TopDown");
    go->GetTransform().SetEulerAngles({45.0f, 0.0f, 0.0f});
    camera = go->AddComponent<TopDown_Camera>();
    Frames(1);
    Press(kMiddle);  // a middle click that brings the pointer into the window
    PointerAt(kScreenCentre);
    Frames(1);
    EXPECT_NEAR(Pitch(), 45.0f, 1e-3f);
    EXPECT_NEAR(SignedYaw(), 0.0f, 1e-3f);
    PointerAt({kScreenCentre.x + 10.0f, kScreenCentre.y});  // from there on, moves turn the view
    Frames(1);
    // Ten pixels at 0.2 a pixel and 50 degrees a second turn the view by 10 / 6, about 1.67
    // degrees.
    EXPECT_NEAR(SignedYaw(), 10.0f * 0.2f * 50.0f * kDt, 1e-3f);
}

TEST_F(TopDownCameraTest, StaysTenUnitsAboveTheTerrainOrTheGroundBelow) {
    enum class Ground { Terrain, Collider };
    for (const Ground ground : {Ground::Terrain, Ground::Collider}) {
        SCOPED_TRACE(static_cast<int>(ground));
        engine::GameObject* floor = engine::GameObject::Create("Ground");
        if (ground == Ground::Terrain) {
            auto data = std::make_shared<engine::TerrainData>();
            data->size = {200.0f, 30.0f, 200.0f};
            for (int z = 0; z < data->HeightmapResolution(); ++z)
                for (int x = 0; x < data->HeightmapResolution(); ++x) data->SetHeightNormalized(x, z, 0.5f);
            // The terrain extends from its corner, so this offset puts the middle of its 200 x 200
            // area at the origin, below the camera's target.
            floor->GetTransform().SetPosition({-100.0f, 2.0f, -100.0f});
            floor->AddComponent<engine::Terrain>()->SetData(data);  // heights 15 over a base at y 2
        } else {
            floor->GetTransform().SetPosition({0.0f, 8.5f, 0.0f});
            floor->AddComponent<engine::BoxCollider>(Vector3::zero, Vector3{200.0f, 1.0f, 200.0f});  // top 9
        }
        MakeCamera();
        if (ground == Ground::Terrain)
            camera->terrain = floor->GetComponent<engine::Terrain>();
        else
            camera->groundLayers = engine::Physics::DefaultRaycastLayers;
        // At pitch 5 and distance 52.5 the camera would hang only 52.5 * sin 5, about 4.6, above
        // its target, which is below both kinds of ground.
        camera->GetTransform().SetEulerAngles({5.0f, 0.0f, 0.0f});  // low enough to sink into the ground
        Frames(1);
        // Ground height plus 10: the terrain surface is at 2 + 0.5 * 30 = 17, the top of the box
        // at 8.5 + 0.5 = 9.
        const float expected = ground == Ground::Terrain ? 27.0f : 19.0f;
        EXPECT_NEAR(camera->GetTransform().Position().y, expected, 1e-3f);

        camera->adaptToTerrainHeight = false;
        Frames(1);
        EXPECT_LT(camera->GetTransform().Position().y, 5.0f);

        engine::Destroy(&camera->GetGameObject());
        engine::Destroy(floor);
        Frames(1);
    }
}

}  // namespace
}  // namespace demo_test
