// What the device draws beyond the test scene: batching into few draw calls, textures, trails and lines,
// stacked cameras, the sky, depth of field, and textures that change or go away between frames.

#include "PixelTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/render/Camera.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"
#include "engine/render/UiBatch.h"

namespace engine::testing {
namespace {

// Draws small scenes on a real device and judges them by the pixels read back and by the counters
// in RenderSystem's Stats. The helpers build cameras and unlit quads; a test then calls
// RenderFrame and samples Pixel, and a later change to the scene shows only after another
// RenderFrame. Pixel counts its rows from the top of the picture, while texture rows count from
// the bottom. The quads share one mesh, so in the batching test only their materials tell them
// apart.
class DeviceTest : public PixelTest {
protected:
    // The background is black unless given, so a spot where nothing was drawn reads as black.
    Camera* MakeCamera(const Vector3& position, const Color& background = Color::black) {
        GameObject* go = GameObject::Create("Camera");
        go->GetTransform().SetPosition(position);
        auto* cam = go->AddComponent<Camera>();
        cam->backgroundColor = background;
        return cam;
    }

    MeshRenderer* AddQuad(const MaterialPtr& material, const Vector3& position, float scale = 1.0f) {
        GameObject* go = GameObject::Create("Quad");
        go->GetTransform().SetPosition(position);
        go->GetTransform().SetLocalScale({scale, scale, scale});
        go->AddComponent<MeshFilter>()->SetMesh(quad_);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(material);
        return r;
    }

    // Lighting does not touch unlit materials, so the pixel read back can be compared with the
    // material's colour directly.
    static MaterialPtr Unlit(const Color& c) {
        return std::make_shared<Material>("unlit", c, ShaderKind::Unlit);
    }

    MeshPtr quad_ = PrimitiveMeshes::Quad();
};

TEST_F(DeviceTest, FiveHundredSettledMeshesOfFourMaterialsTakeFourDrawCallsPlusTheUi) {
    MakeCamera({0, 0, -30});
    const MaterialPtr materials[] = {Unlit(Color::red), Unlit(Color::green), Unlit(Color::blue),
                                     Unlit(Color::white)};
    // The integer division makes a grid of 25 columns and 20 rows, x from -12 to 12 and y from -10
    // to 9. At scale 0.8 the quads leave gaps, and neighbours along a row differ in material.
    for (int i = 0; i < 500; ++i) AddQuad(materials[i % 4], {(i % 25) - 12.0f, (i / 25) - 10.0f, 0}, 0.8f);
    RenderFrame();
    // Being a reference, s shows the counts of the latest frame in all the checks below.
    const RenderStats& s = RenderSystem::Get().Stats();
    EXPECT_EQ(s.meshDraws, 500);  // new renderers are drawn on their own until they settle
    for (int i = 0; i < SceneBatcher::kSettleFrames; ++i) RenderFrame();
    // The UI is queued just before the frame that is measured, since the batch is emptied when a
    // frame ends.
    UiBatch::DrawRect({0, 0, 50, 20}, Color::white);
    UiBatch::DrawText({0, 30, 200, 20}, "draw calls", 14, Color::white);
    RenderFrame();
    EXPECT_LT(s.bytesUploaded, 4096) << "a still frame uploads only the UI's few quads";
    EXPECT_EQ(s.renderersDrawn, 500);
    EXPECT_EQ(s.meshDraws, 0);
    // One batch for each material.
    EXPECT_EQ(s.meshBatches, 4);
    // The rectangle and the text use different textures, so they cannot share a command.
    EXPECT_EQ(s.uiBatches, 2);
    EXPECT_EQ(s.drawCalls, 4 + 2);  // no post effect: the frame is copied, not drawn
}

TEST_F(DeviceTest, TexturesAreSampledAndReuploadedWhenEdited) {
    MakeCamera({0, 0, -2});
    auto tex = std::make_shared<Texture2D>(2, 2);
    // Without point sampling the four texels would blend into each other and the sampled spots
    // would not hold pure colours.
    tex->filterMode = FilterMode::Point;
    tex->SetPixel(0, 0, Color::red);   // bottom-left
    tex->SetPixel(1, 1, Color::blue);  // top-right
    tex->Apply();
    auto mat = Unlit(Color::white);
    mat->mainTexture = tex;
    AddQuad(mat, Vector3::zero, 1.6f);
    RenderFrame();
    // Left of the centre and below it, since pixel rows grow downwards: this is the texture's
    // texel (0, 0).
    EXPECT_TRUE(Near(Pixel(kWidth / 2 - 60, kHeight / 2 + 60), Color::red))
        << Pixel(kWidth / 2 - 60, kHeight / 2 + 60);
    EXPECT_TRUE(Near(Pixel(kWidth / 2 + 60, kHeight / 2 - 60), Color::blue));
    tex->SetPixel(0, 0, Color::green);
    // Apply raises the texture's version; the next frame has to show the new texel.
    tex->Apply();
    RenderFrame();
    EXPECT_TRUE(Near(Pixel(kWidth / 2 - 60, kHeight / 2 + 60), Color::green));
    // A texture that goes away mid-game leaves the material plain, never a dangling picture.
    mat->mainTexture.reset();
    // The material's reference and this one both go, so the test no longer keeps the texture
    // alive. What remains is the material's own white.
    tex.reset();
    RenderFrame();
    EXPECT_TRUE(Near(Pixel(kWidth / 2 - 60, kHeight / 2 + 60), Color::white));
}

TEST_F(DeviceTest, AnEquipmentCameraPaintsOverTheWorldCamera) {
    Camera* world = MakeCamera({0, 0, -5}, Color(0.2f, 0.2f, 0.2f));
    Camera* view = MakeCamera({0, 0, -5});
    // The camera with the higher depth is drawn later, on top of the other.
    view->depth = 1;
    // Only the depth buffer is cleared: the world's colours stay as the backdrop, and the quad at
    // z = 3 is no longer hidden by the wall at z = 0.
    view->clearFlags = CameraClearFlags::Depth;
    view->cullingMask = 1u << 9;
    // The masks are complements, so each quad is drawn by exactly one of the two cameras.
    world->cullingMask = ~(1u << 9);
    AddQuad(Unlit(Color::red), {0, 0, 0}, 4.0f);                        // the world: a red wall
    MeshRenderer* gun = AddQuad(Unlit(Color::green), {0, 0, 3}, 0.5f);  // behind the wall, on the view layer
    gun->GetGameObject().SetLayer(9);
    RenderFrame();
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::green));  // drawn over the wall anyway
    // The wall is wide enough to reach this spot and the small quad is not, which shows that the
    // second camera kept the first one's picture.
    EXPECT_TRUE(Near(Pixel(kWidth / 2 - 100, kHeight / 2), Color::red));
    EXPECT_EQ(RenderSystem::Get().Stats().cameras, 2);
}

TEST_F(DeviceTest, SkyboxCamerasShowTheSkyGradient) {
    Camera* cam = MakeCamera({0, 0, 0});
    cam->clearFlags = CameraClearFlags::Skybox;
    RenderSettings::Current().skyColor = Color::blue;
    RenderSettings::Current().horizonColor = Color::white;
    // Negative pitch looks up. The view is still ten degrees short of straight up, hence the
    // tolerance on the blue below.
    cam->GetTransform().SetEulerAngles({-80, 0, 0});  // looking almost straight up
    RenderFrame();
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::blue, 0.05f)) << Pixel(kWidth / 2, kHeight / 2);
    cam->GetTransform().SetEulerAngles({30, 0, 0});  // down: below the horizon
    RenderFrame();
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::white, 0.05f));
}

TEST_F(DeviceTest, LinesAndTrailsAreDrawnFacingTheCamera) {
    MakeCamera({0, 0, -5});
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-2, 0, 0}, {2, 0, 0}});
    line->startWidth = line->endWidth = 0.3f;
    // The same colour at both ends makes the whole line red, so the sample does not depend on its
    // place along the line.
    line->colorGradient = Gradient(Color::red, Color::red);
    RenderFrame();
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::red));
    // Above the line's edge the black background shows.
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2 - 40), Color::black));
    EXPECT_EQ(RenderSystem::Get().Stats().dynamicBatches, 1);
}

TEST_F(DeviceTest, DepthOfFieldBlursWhatIsOutOfFocus) {
    MakeCamera({0, 0, -10});
    // A sharp black and white edge far behind the focus plane.
    AddQuad(Unlit(Color::white), {-5, 0, 10}, 10.0f);
    RenderFrame();
    // Counts the pixels of the middle row that are neither clearly black nor clearly white, which
    // is the width of the transition. It reads the current frame, so it can be called again after
    // each RenderFrame.
    auto edgeWidth = [&] {
        int grey = 0;
        for (int x = 0; x < kWidth; ++x) {
            const float v = Pixel(x, kHeight / 2).r;
            if (v > 0.1f && v < 0.9f) ++grey;
        }
        return grey;
    };
    const int sharp = edgeWidth();
    auto* volume = GameObject::Create("Aim blur")->AddComponent<PostProcessVolume>();
    auto profile = std::make_shared<PostProcessProfile>();
    auto& dof = profile->AddSettings<DepthOfField>();
    // The focus lies 1 unit away and the quad 20, so its edge is far out of focus.
    dof.focusDistance = 1.0f;
    dof.aperture = 1.0f;
    volume->SetProfile(profile);
    RenderFrame();
    EXPECT_GT(edgeWidth(), sharp + 4);
    // dof refers to the settings inside the profile the volume already uses, so the switch takes
    // effect in the next frame.
    dof.enabled = false;
    RenderFrame();
    EXPECT_EQ(edgeWidth(), sharp);
}

TEST_F(DeviceTest, TerrainShowsItsLayersAndFogSwallowsTheDistance) {
    Camera* cam = MakeCamera({0, 6, -10});
    cam->GetTransform().SetEulerAngles({20, 0, 0});
    auto data = std::make_shared<TerrainData>();
    data->size = {400, 5, 400};
    auto red = std::make_shared<Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) red->SetPixel(x, y, Color::red);
    data->SetLayers({{"red clay", red, {10, 10}}});
    GameObject* go = GameObject::Create("Ground");
    // The ground reaches from -200 to 200 in x and from -20 to 380 in z, so it also lies below and
    // behind the camera at z = -10.
    go->GetTransform().SetPosition({-200, 0, -20});
    go->AddComponent<Terrain>()->SetData(data);
    // Full white ambient light keeps the layer's red bright whatever other light there is.
    RenderSettings::Current().ambientLight = Color::white;
    RenderFrame();
    const Color nearGround = Pixel(kWidth / 2, kHeight - 5);
    EXPECT_GT(nearGround.r, 0.8f) << nearGround;
    EXPECT_LT(nearGround.g, 0.1f) << nearGround;

    RenderSettings& rs = RenderSettings::Current();
    rs.fog = true;
    // Linear fog grows evenly between the two distances: none at 5 units, half at 32.5, and
    // nothing but fog colour from 60 on.
    rs.fogMode = FogMode::Linear;
    rs.fogStartDistance = 5.0f;
    rs.fogEndDistance = 60.0f;
    rs.fogColor = Color(0, 0, 1);
    RenderFrame();
    // Just below the horizon the ground is over a hundred units away.
    EXPECT_TRUE(Near(Pixel(kWidth / 2, 75), Color(0, 0, 1), 0.05f)) << Pixel(kWidth / 2, 75);
    EXPECT_GT(Pixel(kWidth / 2, kHeight - 5).r, 0.5f);  // close by the ground keeps most of its colour
}

}  // namespace
}  // namespace engine::testing
