// Renders the test scene offscreen and checks what lands where: the lit box, the plane, the particle burst,
// the UI panel with its text, and the colour grading that greys the frame at death.

#include <cstdio>
#include <filesystem>

#include "PixelTest.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderTestScene.h"
#include "engine/render/Screenshot.h"

namespace engine::testing {
namespace {

class SceneRenderingTest : public PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        if (IsSkipped()) return;
        scene_ = RenderTestScene::Build();
    }

    // Where a world point shows, in top-left pixel coordinates.
    std::pair<int, int> OnScreen(const Vector3& world) const {
        const Vector3 s = scene_.camera->WorldToScreenPoint(world);
        return {static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y)};
    }

    // When a check failed, the frame is kept as a PNG in the test's working folder to look at.
    void KeepPictureOnFailure(const char* name) {
        if (HasFailure())
            Screenshot::WritePng(std::filesystem::current_path() / name, Pixels(), kWidth, kHeight);
    }

    RenderTestScene scene_;
};

TEST_F(SceneRenderingTest, LitBoxPlaneBurstAndPanelLandWhereExpected) {
    RenderFrame();
    RenderFrame();

    const Color background = Pixel(kWidth - 10, 10);
    EXPECT_TRUE(Near(background, RenderTestScene::kBackground)) << background;

    // The box: red dominates, and its faces are lit differently (the sun comes from one side).
    auto [bx, by] = OnScreen({0.0f, 0.5f, 0.0f});
    const Color box = Pixel(bx, by);
    EXPECT_GT(box.r, 0.3f) << box;
    EXPECT_GT(box.r, box.g * 2.0f) << box;
    const Color left = Pixel(bx - 25, by), right = Pixel(bx + 25, by);
    EXPECT_GT(std::abs(left.r - right.r), 0.03f) << left << " vs " << right;

    // The plane in front of the box: green dominates.
    auto [px, py] = OnScreen({0.0f, 0.0f, -2.5f});
    const Color plane = Pixel(px, py);
    EXPECT_GT(plane.g, plane.r) << plane;
    EXPECT_GT(plane.g, plane.b) << plane;

    // The burst: a dense cloud of warm yellow particles.
    ASSERT_EQ(scene_.burst->ParticleCount(), 40);
    auto [fx, fy] = OnScreen({1.8f, 1.2f, -0.5f});
    const Color burst = Pixel(fx, fy);
    EXPECT_GT(burst.r, 0.6f) << burst;
    EXPECT_GT(burst.g, 0.5f) << burst;
    EXPECT_LT(burst.b, burst.g) << burst;

    // The panel, drawn over the 3D frame, and its white text.
    const Rect& panel = RenderTestScene::kPanelRect;
    EXPECT_TRUE(Near(Pixel(static_cast<int>(panel.x) + 2, static_cast<int>(panel.YMax()) - 2),
                     RenderTestScene::kPanelColor));
    int bright = 0;
    for (int y = static_cast<int>(panel.y); y < static_cast<int>(panel.YMax()); ++y)
        for (int x = static_cast<int>(panel.x); x < static_cast<int>(panel.XMax()); ++x)
            if (Pixel(x, y).r > 0.8f && Pixel(x, y).g > 0.8f) ++bright;
    EXPECT_GT(bright, 150);
    KeepPictureOnFailure("scene.png");
}

TEST_F(SceneRenderingTest, ColourGradingAtFullDesaturationTurnsTheFrameGrey) {
    RenderFrame();
    auto [bx, by] = OnScreen({0.0f, 0.5f, 0.0f});
    const Color before = Pixel(bx, by);
    ASSERT_GT(before.r - before.g, 0.2f) << before;

    auto* grading = scene_.volume->Profile()->GetSetting<ColorGrading>();
    grading->enabled = true;
    grading->saturation = -100.0f;
    RenderFrame();

    for (auto [x, y] : {std::pair{bx, by}, OnScreen({0.0f, 0.0f, -2.5f}), OnScreen({1.8f, 1.2f, -0.5f})}) {
        const Color c = Pixel(x, y);
        EXPECT_NEAR(c.r, c.g, 0.02f) << c;
        EXPECT_NEAR(c.g, c.b, 0.02f) << c;
    }
    // The UI is drawn after grading and keeps its colour.
    const Rect& panel = RenderTestScene::kPanelRect;
    EXPECT_TRUE(Near(Pixel(static_cast<int>(panel.x) + 2, static_cast<int>(panel.YMax()) - 2),
                     RenderTestScene::kPanelColor));
    KeepPictureOnFailure("grey.png");
}

}  // namespace
}  // namespace engine::testing
