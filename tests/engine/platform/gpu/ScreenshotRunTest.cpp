// --screenshot in both platforms: the windowed one on SDL's offscreen driver and a headless run whose last
// frame is drawn offscreen. The picture shows the scene (checked by colour) and a failed write is an error.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AppRunner.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/WindowedPlatform.h"
#include "engine/render/RenderTestScene.h"

namespace engine {
namespace {

// Runs the render test scene with a screenshot path, windowed and headless, then loads the PNG and
// compares its size and one panel pixel with what the scene defines. HeadlessProbe sits in the
// same scene and counts updates that saw a windowed application, which shows the mode the run
// really had. ExpectPanelIn takes the expected size from the options, so they must still be those
// of the run.
struct HeadlessProbe final : Behaviour {
    static inline int windowedFrames = 0;
    void Update() override {
        if (!Application::IsHeadless()) ++windowedFrames;
    }
};

class ScreenshotRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this when its video starts, so it is set before any platform is created; the 1
        // replaces a value already present.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The skip returns from SetUp but TearDown still runs, then with an empty dir.
        if (!WindowedPlatform::CreateOffscreen(64, 64)) GTEST_SKIP() << "no OpenGL context";
        dir = std::filesystem::temp_directory_path() / ("deadstop-shot-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        options.dataDir = (dir / "data").string();
        options.width = 480;
        options.height = 270;
        HeadlessProbe::windowedFrames = 0;
    }
    void TearDown() override {
        Application::ClearQuitRequest();
        std::filesystem::remove_all(dir);
    }

    int RunScene() {
        engine::RegisterSystems();
        return engine::Run(options, [] {
            RenderTestScene::Build();
            GameObject::Create("Probe")->AddComponent<HeadlessProbe>();
        });
    }

    // The panel's colour at its bottom-left inner corner.
    void ExpectPanelIn(const std::filesystem::path& file) {
        int w = 0, h = 0, n = 0;
        // Asking for 4 channels gives four bytes a pixel whatever the file holds; n receives the
        // file's own count.
        stbi_uc* px = stbi_load(file.c_str(), &w, &h, &n, 4);
        ASSERT_NE(px, nullptr) << file;
        EXPECT_EQ(w, options.width);
        EXPECT_EQ(h, options.height);
        const Rect& r = RenderTestScene::kPanelRect;
        // stb_image stores the top row first, so the index is (row * width + column) * 4. With a
        // width of 480, a panel whose YMax is 100 and x is 10 would be read at row 97, column 12:
        // (97 * 480 + 12) * 4 = 186288. The few pixels inward keep the sample off the panel's
        // edge.
        const size_t i = (static_cast<size_t>(r.YMax() - 3) * w + static_cast<size_t>(r.x + 2)) * 4;
        const Color32 want = RenderTestScene::kPanelColor.ToColor32();
        // Three levels out of 255 leave room for rounding in drawing; alpha is not compared.
        EXPECT_NEAR(px[i], want.r, 3);
        EXPECT_NEAR(px[i + 1], want.g, 3);
        EXPECT_NEAR(px[i + 2], want.b, 3);
        // The pixels belong to the caller. The checks above since the load do not return early, so
        // this line is reached.
        stbi_image_free(px);
    }

    std::filesystem::path dir;
    RunOptions options;
};

TEST_F(ScreenshotRunTest, AWindowedRunWritesItsLastFrame) {
    options.frames = 5;
    options.screenshot = (dir / "windowed.png").string();
    EXPECT_EQ(RunScene(), 0);
    EXPECT_EQ(HeadlessProbe::windowedFrames, 5);
    ExpectPanelIn(options.screenshot);
}

TEST_F(ScreenshotRunTest, AHeadlessRunDrawsOnlyItsLastFrameForThePicture) {
    options.headless = true;
    // The limit is in time here, so the run itself has to know which frame is its last.
    options.seconds = 0.25;
    options.screenshot = (dir / "headless.png").string();
    EXPECT_EQ(RunScene(), 0);
    EXPECT_EQ(HeadlessProbe::windowedFrames, 0);  // the run stays headless throughout
    ExpectPanelIn(options.screenshot);
}

TEST_F(ScreenshotRunTest, APictureThatCannotBeWrittenFailsTheRun) {
    for (bool headless : {false, true}) {
        options.headless = headless;
        options.frames = 2;
        // Nothing creates missing-folder, so the file cannot be opened and both modes must return
        // 1.
        options.screenshot = (dir / "missing-folder" / "shot.png").string();
        EXPECT_EQ(RunScene(), 1) << (headless ? "headless" : "windowed");
    }
}

}  // namespace
}  // namespace engine
