// Renderers drawn on their own and baked into static batches look alike: a moved box shows where it is
// now (and not where it stood), and a tinted or flashing box shows its tint while its neighbours, which
// share its material, keep their colour.

#include <filesystem>

#include "PixelTest.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/Screenshot.h"

namespace engine::testing {
namespace {

// Checks that a box looks right both when it is drawn on its own and when it is baked into a
// static batch. SetUp lines up three cubes that share one grey unlit material in front of a
// camera. Settle renders until all three are baked; a test then changes one box, renders again and
// samples the boxes through At. The counters in Stats tell which of the two paths drew them. If a
// check fails, the last frame is saved to the working directory.
class MeshDrawTest : public PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself before it builds a scene.
        if (IsSkipped()) return;
        GameObject* cam = GameObject::Create("Camera");
        cam->GetTransform().SetPosition({0, 0, -8});
        camera_ = cam->AddComponent<Camera>();
        camera_->backgroundColor = Color::black;
        camera_->clearFlags = CameraClearFlags::SolidColor;
        material_ = std::make_shared<Material>("grey", Color(0.5f, 0.5f, 0.5f), ShaderKind::Unlit);
        const MeshPtr cube = PrimitiveMeshes::Cube();
        for (int i = 0; i < 3; ++i) {
            GameObject* go = GameObject::Create("Box");
            // The boxes stand at x = -2, 0 and 2, in the order of their index in boxes_.
            go->GetTransform().SetPosition({-2.0f + 2.0f * i, 0, 0});
            go->AddComponent<MeshFilter>()->SetMesh(cube);
            boxes_[i] = go->AddComponent<MeshRenderer>();
            boxes_[i]->SetSharedMaterial(material_);
        }
    }

    Color At(const Vector3& world) const {
        const Vector3 s = camera_->WorldToScreenPoint(world);
        // Screen points count y from the bottom and Pixel counts rows from the top, so the row is
        // flipped: y = 0 becomes row kHeight - 1.
        return Pixel(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    }

    // Renders one frame more than the settle count, so the boxes have been baked by the time the
    // count is checked. A failed ASSERT here leaves only this function; the calling test runs on.
    void Settle() {
        for (int i = 0; i < SceneBatcher::kSettleFrames + 1; ++i) RenderFrame();
        ASSERT_EQ(RenderSystem::Get().Batcher().BakedCount(), 3);
    }

    // Looks at the failures so far and saves the latest frame, so call it after the checks, at the
    // end of a test.
    void KeepPictureOnFailure(const char* name) {
        if (HasFailure())
            Screenshot::WritePng(std::filesystem::current_path() / name, Pixels(), kWidth, kHeight);
    }

    Camera* camera_ = nullptr;
    MaterialPtr material_;
    MeshRenderer* boxes_[3] = {};
};

TEST_F(MeshDrawTest, AMovedBoxIsDrawnWhereItIsNow) {
    const Color grey(0.5f, 0.5f, 0.5f);
    RenderFrame();  // new: drawn on their own
    EXPECT_TRUE(Near(At({-2, 0, 0}), grey)) << At({-2, 0, 0});
    Settle();
    EXPECT_TRUE(Near(At({-2, 0, 0}), grey)) << At({-2, 0, 0});
    EXPECT_EQ(RenderSystem::Get().Stats().meshDraws, 0);
    // One shared material, so the three boxes make one batch.
    EXPECT_EQ(RenderSystem::Get().Stats().meshBatches, 1);

    boxes_[0]->GetTransform().SetPosition({-2, 2, 0});
    RenderFrame();
    EXPECT_TRUE(Near(At({-2, 0, 0}), Color::black)) << "still drawn where it stood: " << At({-2, 0, 0});
    EXPECT_TRUE(Near(At({-2, 2, 0}), grey)) << At({-2, 2, 0});
    EXPECT_TRUE(Near(At({0, 0, 0}), grey)) << At({0, 0, 0});
    // Only the moved box is drawn on its own; its neighbours still come from a batch.
    EXPECT_EQ(RenderSystem::Get().Stats().meshDraws, 1);
    // Turned and mirrored it keeps its outside (its front faces are drawn, the back ones culled).
    boxes_[0]->GetTransform().SetLocalScale({-1, 1, 1});
    boxes_[0]->GetTransform().SetEulerAngles({0, 30, 0});
    RenderFrame();
    EXPECT_TRUE(Near(At({-2, 2, 0}), grey)) << At({-2, 2, 0});
    KeepPictureOnFailure("moved.png");
}

TEST_F(MeshDrawTest, ATintOrFlashShowsOnItsBoxAlone) {
    Settle();
    boxes_[1]->tint = Color(1.0f, 0.0f, 0.0f);
    RenderFrame();
    // The tint multiplies the material's colour: 0.5 * 1 in red, 0.5 * 0 in green and blue.
    EXPECT_TRUE(Near(At({0, 0, 0}), Color(0.5f, 0, 0))) << At({0, 0, 0});
    EXPECT_TRUE(Near(At({-2, 0, 0}), Color(0.5f, 0.5f, 0.5f))) << At({-2, 0, 0});
    EXPECT_TRUE(Near(At({2, 0, 0}), Color(0.5f, 0.5f, 0.5f))) << At({2, 0, 0});
    // The tint belongs to the renderer. Written into the shared material it would colour the
    // neighbours too.
    EXPECT_EQ(material_->color, Color(0.5f, 0.5f, 0.5f));

    // White multiplies by one, which takes the tint away again.
    boxes_[1]->tint = Color::white;
    boxes_[2]->flash = Color(1, 1, 1, 0.5f);
    RenderFrame();
    // The flash's alpha is its strength: halfway from 0.5 to 1 is 0.75.
    EXPECT_TRUE(Near(At({2, 0, 0}), Color(0.75f, 0.75f, 0.75f))) << At({2, 0, 0});
    EXPECT_TRUE(Near(At({0, 0, 0}), Color(0.5f, 0.5f, 0.5f))) << At({0, 0, 0});
    KeepPictureOnFailure("tint.png");
}

}  // namespace
}  // namespace engine::testing
