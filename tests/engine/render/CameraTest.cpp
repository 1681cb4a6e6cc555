// Camera conventions in the left-handed frame: forward is +z, +x shows right, +y up; screen points are
// pixels from the bottom-left; rays start at the eye.

#include <gtest/gtest.h>

#include "../core/EngineFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

class CameraTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(800, 400);
        GameObject* go = GameObject::Create("Camera");
        camera = go->AddComponent<Camera>();
    }
    Camera* camera = nullptr;
};

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraTest, WorldAxesShowWhereTheFrameSaysTheyShould) {
    const struct {
        const char* name;
        Vector3 world;
        Vector3 viewport;  // expected: x and y as comparisons to 0.5 (-1 below, 0 at, +1 above), z exact
    } cases[] = {
        {"ahead", {0, 0, 10}, {0, 0, 10}},
        {"right", {2, 0, 10}, {1, 0, 10}},
        {"up", {0, 2, 10}, {0, 1, 10}},
        {"left and down", {-2, -2, 5}, {-1, -1, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 v = camera->WorldToViewportPoint(c.world);
        auto side = [](float f) { return std::abs(f - 0.5f) < 1e-5f ? 0.0f : (f > 0.5f ? 1.0f : -1.0f); };
        EXPECT_EQ(side(v.x), c.viewport.x);
        EXPECT_EQ(side(v.y), c.viewport.y);
        EXPECT_NEAR(v.z, c.viewport.z, 1e-4f);
    }
    // A point at the top edge of a 60 degree view.
    const Vector3 top = camera->WorldToViewportPoint({0, std::tan(30.0f * Mathf::Deg2Rad) * 10.0f, 10});
    EXPECT_NEAR(top.y, 1.0f, 1e-4f);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    camera->GetTransform().SetPosition({1, 2, 3});
    camera->GetTransform().SetEulerAngles({20, 45, 0});
    for (const Vector3& world : {Vector3(1, 2, 13), Vector3(-4, 0, 8), Vector3(3, 5, 9)}) {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        ExpectNear(camera->ScreenToWorldPoint(screen), world, 1e-3f);
    }
    // The screen centre is the middle of the 800 x 400 pixels.
    const Vector3 ahead = camera->GetTransform().Position() + camera->GetTransform().Forward() * 5.0f;
    ExpectNear(camera->WorldToScreenPoint(ahead), {400, 200, 5}, 1e-3f);
}

TEST_F(CameraTest, ViewportRaysStartAtTheEyeSoHitDistancesAreFromTheEye) {
    camera->nearClipPlane = 0.5f;
    camera->GetTransform().SetPosition({0, 1, 0});
    camera->GetTransform().SetEulerAngles({0, 90, 0});  // yaw right: forward becomes +x
    const Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0});
    ExpectNear(ray.direction, Vector3::right);
    ExpectNear(ray.origin, {0, 1, 0});
    ExpectNear(camera->ScreenPointToRay({0, 0, 0}).origin, {0, 1, 0});
    // Off centre the ray leans the same way as the point.
    EXPECT_GT(camera->ViewportPointToRay({0.5f, 1.0f, 0}).direction.y, 0.0f);
}

TEST_F(CameraTest, OrthographicCamerasMapTheirSizeToTheViewport) {
    camera->orthographic = true;
    camera->orthographicSize = 2.0f;
    EXPECT_NEAR(camera->WorldToViewportPoint({0, 2, 7}).y, 1.0f, 1e-5f);
    EXPECT_NEAR(camera->WorldToViewportPoint({4, 0, 7}).x, 1.0f, 1e-5f);  // aspect 2
    ExpectNear(camera->ViewportPointToRay({0.75f, 0.5f, 0}).direction, Vector3::forward);
}

TEST_F(CameraTest, CameraRectTakesPartOfTheScreen) {
    camera->rect = Rect(0.5f, 0.0f, 0.5f, 1.0f);
    EXPECT_EQ(camera->PixelRect(), Rect(400, 0, 400, 400));
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.0f);
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 5}).x, 600.0f, 1e-3f);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject* second = GameObject::Create("World Camera");
    second->SetTag("MainCamera");
    auto* main = second->AddComponent<Camera>();
    main->depth = -1;
    EXPECT_EQ(Camera::Main(), main);
    EXPECT_EQ(Camera::AllCameras().front(), main);  // lowest depth first
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCameras().size(), 1u);
}

}  // namespace
}  // namespace engine
