/*
 * Checks the camera rigs that can be installed over an existing level: their names, the bounds of
 * what the level draws, and the cameras after a rig has taken over. The fixture builds a level of
 * known size, so the expected middle and bounds follow from its numbers. The installation test
 * runs the same checks for the three rigs, then switches the rig off and the player's camera back
 * on before the next one.
 */
#include <memory>
#include <optional>
#include <string_view>

#include "DemoTest.h"
#include "demo/CameraRig.h"
#include "demo/FreeFly_Camera.h"
#include "demo/TopDown_Camera.h"
#include "demo/ViewRig.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/Terrain.h"
#include "engine/render/TerrainData.h"

namespace demo_test {
namespace {

using engine::Vector3;
using Vardex::Demo::ViewRig;

class ViewRigTest : public DemoTest {
protected:
    // A level: a 20 x 20 floor around (30, 0, 10), a 4-high block on it, and the player's camera.
    void SetUp() override {
        DemoTest::SetUp();
        Block("Floor", engine::PrimitiveMeshes::Plane(20.0f, 2), {30.0f, 0.0f, 10.0f}, Vector3::one);
        // Centred at half its height, so that the block stands on the floor and reaches from y 0
        // to 4.
        Block("Block", engine::PrimitiveMeshes::Cube(), {30.0f, 2.0f, 10.0f}, {2.0f, 4.0f, 2.0f});
        engine::GameObject* player = engine::GameObject::Create("PlayerCamera");
        player->SetTag("MainCamera");
        playerCamera = player->AddComponent<engine::Camera>();
        // An unusual colour, so that the rig camera can match it only by taking it over from this
        // camera.
        playerCamera->backgroundColor = {0.1f, 0.2f, 0.3f, 1.0f};
    }
    static void Block(const char* name, engine::MeshPtr mesh, const Vector3& position, const Vector3& scale) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        go->GetTransform().SetLocalScale(scale);
        go->AddComponent<engine::MeshFilter>()->SetMesh(std::move(mesh));
        go->AddComponent<engine::MeshRenderer>();
    }
    static bool LooksAt(const engine::Camera& camera, const Vector3& point) {
        const engine::Transform& t = camera.GetTransform();
        // The dot product of two unit vectors is the cosine of the angle between them; 0.999
        // allows about 2.5 degrees. The point must not coincide with the camera's position, which
        // would leave no direction.
        return Vector3::Dot(t.Forward(), (point - t.Position()).Normalized()) > 0.999f;
    }

    engine::Camera* playerCamera = nullptr;
};

TEST_F(ViewRigTest, RigNamesReadBackAndNothingElseParses) {
    for (const ViewRig rig : {ViewRig::TopDown, ViewRig::FreeFly, ViewRig::Orbit})
        EXPECT_EQ(Vardex::Demo::ParseViewRig(Vardex::Demo::ViewRigName(rig)), rig);
    EXPECT_EQ(Vardex::Demo::ViewRigName(ViewRig::TopDown), "topdown");
    // Matching is exact: other capitals, an added hyphen or a trailing space yield no rig.
    for (const std::string_view bad : {"", "TopDown", "top-down", "orbit "})
        EXPECT_EQ(Vardex::Demo::ParseViewRig(bad), std::nullopt) << bad;
}

TEST_F(ViewRigTest, DrawnBoundsCoverEveryActiveRenderer) {
    const engine::Bounds bounds = Vardex::Demo::DrawnBounds();
    // The floor reaches 10 to either side of (30, 0, 10), giving x from 20 to 40 and z from 0 to
    // 20. The block adds the height of 4.
    EXPECT_LT(Vector3::Distance(bounds.Min(), {20.0f, 0.0f, 0.0f}), 1e-3f);
    EXPECT_LT(Vector3::Distance(bounds.Max(), {40.0f, 4.0f, 20.0f}), 1e-3f);
}

TEST_F(ViewRigTest, EachRigReplacesTheSceneCameraAndLooksAtTheMiddleOfTheLevel) {
    const Vector3 middle{30.0f, 2.0f, 10.0f};
    for (const ViewRig rig : {ViewRig::TopDown, ViewRig::FreeFly, ViewRig::Orbit}) {
        SCOPED_TRACE(Vardex::Demo::ViewRigName(rig));
        engine::Camera* camera = Vardex::Demo::InstallViewRig(rig);
        ASSERT_NE(camera, nullptr);
        EXPECT_FALSE(playerCamera->Enabled());
        EXPECT_EQ(engine::Camera::Main(), camera);
        // The player's camera still exists but is disabled, so this list must leave it out.
        EXPECT_EQ(engine::Camera::AllCameras().size(), 1u);
        EXPECT_EQ(camera->backgroundColor, playerCamera->backgroundColor);
        // The rigs need frames to place themselves before their direction can be judged.
        Frames(2);
        switch (rig) {
            case ViewRig::TopDown: {
                const auto* topDown = camera->GetComponent<TopDown_Camera>();
                ASSERT_NE(topDown, nullptr);
                EXPECT_EQ(topDown->cameraTarget,
                          (Vector3{30.0f, 0.0f, 10.0f}));  // the ground below the middle
                EXPECT_TRUE(LooksAt(*camera, topDown->cameraTarget));
                EXPECT_EQ(topDown->groundLayers, engine::Physics::DefaultRaycastLayers);
                break;
            }
            case ViewRig::FreeFly:
                EXPECT_NE(camera->GetComponent<FreeFly_Camera>(), nullptr);
                EXPECT_TRUE(LooksAt(*camera, middle));
                break;
            case ViewRig::Orbit: {
                // In this rig the component sits on the camera's parent, which stands at the
                // middle of the level while the camera looks at it from outside.
                const auto* orbit =
                    camera->GetTransform().Parent()->GetGameObject().GetComponent<CameraRig>();
                ASSERT_NE(orbit, nullptr);
                EXPECT_EQ(orbit->cam.Get(), &camera->GetGameObject());
                EXPECT_LT(Vector3::Distance(orbit->GetTransform().Position(), middle), 1e-3f);
                EXPECT_TRUE(LooksAt(*camera, middle));
                break;
            }
        }
        // Switches off the topmost object because the orbit component is above the camera. The
        // player's camera comes back on so that the next pass again has a camera to replace.
        camera->GetGameObject().GetTransform().Root().GetGameObject().SetActive(false);
        playerCamera->SetEnabled(true);
    }
}

TEST_F(ViewRigTest, TheTopDownRigKeepsAboveTheScenesTerrain) {
    engine::GameObject* ground = engine::GameObject::Create("Terrain");
    auto* terrain = ground->AddComponent<engine::Terrain>();
    // Default data is enough, as the test only asks which terrain the rig was given.
    terrain->SetData(std::make_shared<engine::TerrainData>());
    const auto* topDown = Vardex::Demo::InstallViewRig(ViewRig::TopDown)->GetComponent<TopDown_Camera>();
    EXPECT_EQ(topDown->terrain.Get(), terrain);
    // With a terrain to follow, the ground mask stays empty. In the level without terrain the same
    // rig gets the default raycast layers.
    EXPECT_EQ(topDown->groundLayers, 0);
}

}  // namespace
}  // namespace demo_test
