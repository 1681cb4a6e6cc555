// The main light's shadow map: a box on the floor throws its shadow where the light puts it, at both
// qualities, with lit surfaces free of self-shadowing (acne) and the shadow touching the box's foot (no
// gap). Off, a renderer that does not receive, or a box that does not cast leaves the floor lit. Baked
// (settled) casters and moving ones throw the same shadow.

#include <filesystem>

#include "PixelTest.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"

namespace engine::testing {
namespace {

class ShadowTest : public PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        if (IsSkipped()) return;
        GameObject* cam = GameObject::Create("Camera");
        cam->GetTransform().SetPosition({0, 5, -5});
        cam->GetTransform().LookAt({0, 0, -0.5f});
        camera_ = cam->AddComponent<Camera>();
        camera_->backgroundColor = Color::black;
        GameObject* sun = GameObject::Create("Sun");
        sun->GetTransform().SetEulerAngles(
            {50, 150, 0});  // the shadow falls towards the camera, to the right
        light_ = sun->AddComponent<Light>(LightType::Directional);
        light_->shadowStrength = 1.0f;
        floor_ = Add(PrimitiveMeshes::Plane(20.0f, 4), Color(0.6f, 0.6f, 0.6f), Vector3::zero, Vector3::one);
        box_ = Add(PrimitiveMeshes::Cube(), Color(0.8f, 0.3f, 0.3f), {0, 0.5f, 0}, Vector3::one);
    }

    void TearDown() override {
        QualitySettings::SetShadows(ShadowQuality::High);
        PixelTest::TearDown();
    }

    static MeshRenderer* Add(MeshPtr mesh, const Color& color, const Vector3& position,
                             const Vector3& scale) {
        GameObject* go = GameObject::Create("Shape");
        go->GetTransform().SetPosition(position);
        go->GetTransform().SetLocalScale(scale);
        go->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::make_shared<Material>("shape", color));
        return r;
    }

    // Where the light's ray through a world point meets the floor (y = 0).
    Vector3 OnFloorBehind(const Vector3& p) const {
        const Vector3 d = light_->GetTransform().Forward();
        return p + d * (p.y / -d.y);
    }

    Color At(const Vector3& world) const {
        const Vector3 s = camera_->WorldToScreenPoint(world);
        return Pixel(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    }

    void KeepPictureOnFailure(const char* name) {
        if (HasFailure())
            Screenshot::WritePng(std::filesystem::current_path() / name, Pixels(), kWidth, kHeight);
    }

    Camera* camera_ = nullptr;
    Light* light_ = nullptr;
    MeshRenderer* floor_ = nullptr;
    MeshRenderer* box_ = nullptr;
};

TEST_F(ShadowTest, ABoxShadowsTheFloorWhereTheLightPutsIt) {
    // The shadow's far end is the box's top far corner cast along the light; its middle, the top centre.
    const Vector3 shadowMiddle = OnFloorBehind({0, 1, 0});
    const Vector3 away = Vector3{shadowMiddle.x, 0, shadowMiddle.z}.Normalized();
    const Vector3 towardsLight = away * -2.0f;  // the floor on the lit side
    const Vector3 foot =
        Vector3{0.5f, 0, 0.5f} + (shadowMiddle - Vector3{0.5f, 0, 0.5f}).Normalized() * 0.08f;
    const Vector3 openFloor{-4, 0, 2};

    QualitySettings::SetShadows(ShadowQuality::Off);
    RenderFrame();
    const Color litFloor = At(openFloor), litTop = At({0.1f, 1.0f, -0.1f});
    ASSERT_GT(litFloor.r, 0.4f) << litFloor;
    EXPECT_TRUE(Near(At(shadowMiddle), litFloor, 0.03f)) << "no shadow when off";

    for (ShadowQuality quality : {ShadowQuality::Low, ShadowQuality::High}) {
        SCOPED_TRACE(static_cast<int>(quality));
        QualitySettings::SetShadows(quality);
        RenderFrame();
        EXPECT_EQ(RenderSystem::Get().Stats().shadowCasters, 2);
        const Color shadowed = At(shadowMiddle);
        EXPECT_LT(shadowed.r, litFloor.r * 0.5f) << shadowed << " vs lit " << litFloor;
        EXPECT_TRUE(Near(At(towardsLight), litFloor, 0.03f)) << At(towardsLight);
        EXPECT_TRUE(Near(At(openFloor), litFloor, 0.02f)) << "acne on the floor: " << At(openFloor);
        EXPECT_TRUE(Near(At({0.1f, 1.0f, -0.1f}), litTop, 0.02f)) << "acne on the box top";
        EXPECT_LT(At(foot).r, litFloor.r * 0.6f) << "the shadow leaves the box's foot: " << At(foot);
        // Just past the shadow's far end the floor is lit again.
        const Vector3 beyond = shadowMiddle + away * 1.0f;
        EXPECT_TRUE(Near(At(beyond), litFloor, 0.05f)) << At(beyond);
    }
    KeepPictureOnFailure("shadow.png");
}

TEST_F(ShadowTest, CastAndReceiveFlagsLeaveTheFloorLit) {
    const Vector3 shadowMiddle = OnFloorBehind({0, 1, 0});
    const Vector3 openFloor{-4, 0, 2};
    RenderFrame();
    const Color litFloor = At(openFloor);
    ASSERT_LT(At(shadowMiddle).r, litFloor.r * 0.5f);

    floor_->receiveShadows = false;
    RenderFrame();
    EXPECT_TRUE(Near(At(shadowMiddle), litFloor, 0.03f)) << At(shadowMiddle);

    floor_->receiveShadows = true;
    box_->castShadows = false;
    RenderFrame();
    EXPECT_TRUE(Near(At(shadowMiddle), litFloor, 0.03f)) << At(shadowMiddle);
    EXPECT_EQ(RenderSystem::Get().Stats().shadowCasters, 1);

    box_->castShadows = true;
    light_->shadows = false;
    RenderFrame();
    EXPECT_TRUE(Near(At(shadowMiddle), litFloor, 0.03f)) << At(shadowMiddle);
    KeepPictureOnFailure("shadow_flags.png");
}

TEST_F(ShadowTest, SettledAndMovingBoxesThrowTheSameShadow) {
    const Vector3 shadowMiddle = OnFloorBehind({0, 1, 0});
    const Vector3 openFloor{-4, 0, 2};
    RenderFrame();
    const Color litFloor = At(openFloor), drawnAlone = At(shadowMiddle);
    ASSERT_LT(drawnAlone.r, litFloor.r * 0.5f);
    for (int i = 0; i < SceneBatcher::kSettleFrames + 1; ++i) RenderFrame();
    ASSERT_EQ(RenderSystem::Get().Batcher().BakedCount(), 2);
    EXPECT_TRUE(Near(At(shadowMiddle), drawnAlone, 0.02f)) << At(shadowMiddle) << " vs " << drawnAlone;
    EXPECT_TRUE(Near(At(openFloor), litFloor, 0.02f)) << At(openFloor);

    // Moved 3 m to the left, the box takes its shadow along.
    box_->GetTransform().SetPosition({-3, 0.5f, 0});
    RenderFrame();
    EXPECT_TRUE(Near(At(shadowMiddle), litFloor, 0.03f)) << At(shadowMiddle);
    EXPECT_LT(At(OnFloorBehind({-3, 1, 0})).r, litFloor.r * 0.5f);
    KeepPictureOnFailure("shadow_moved.png");
}

}  // namespace
}  // namespace engine::testing
