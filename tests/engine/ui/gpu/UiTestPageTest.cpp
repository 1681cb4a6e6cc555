// The interface test page drawn by the renderer offscreen, as `deadstop --ui-test --screenshot` would: the
// picture is kept beside the test binary (ui_test_page.png) and checked at a few known places. A scripted
// press on the page's button and a drag of the slider show in the picture too.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Color.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/platform/AppRunner.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/WindowedPlatform.h"
#include "engine/ui/UiTestScene.h"

namespace engine {
namespace {

class UiTestPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!WindowedPlatform::CreateOffscreen(64, 64)) GTEST_SKIP() << "no OpenGL context";
        dir = std::filesystem::temp_directory_path() / ("deadstop-ui-page-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        options.dataDir = (dir / "data").string();
        options.width = 1280;
        options.height = 720;
        options.headless = true;
        options.frames = 40;
        options.screenshot = DEADSTOP_UI_SHOT;
    }
    void TearDown() override {
        Application::ClearQuitRequest();
        std::filesystem::remove_all(dir);
    }

    // RGBA of a screen point (origin bottom-left) in the picture.
    void Pixel(int x, int y, int rgba[4]) const {
        int w = 0, h = 0, n = 0;
        stbi_uc* px = stbi_load(options.screenshot.c_str(), &w, &h, &n, 4);
        ASSERT_NE(px, nullptr);
        const size_t i =
            (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        for (int k = 0; k < 4; ++k) rgba[k] = px[i + static_cast<size_t>(k)];
        stbi_image_free(px);
    }
    void ExpectColor(int x, int y, Color want, const char* what) const {
        int got[4];
        Pixel(x, y, got);
        const Color32 c = want.ToColor32();
        EXPECT_NEAR(got[0], c.r, 4) << what;
        EXPECT_NEAR(got[1], c.g, 4) << what;
        EXPECT_NEAR(got[2], c.b, 4) << what;
    }

    std::filesystem::path dir;
    RunOptions options;
};

TEST_F(UiTestPageTest, ThePageShowsItsWidgets) {
    const std::string script = (dir / "press.json").string();
    // Press the page's button (y 556..600) and drag the slider (y 429..453) from its middle to its far end.
    std::ofstream(script) << R"([{"frame": 5, "type": "tap", "x": 190, "y": 578},
                                  {"frame": 10, "type": "drag", "from": [225, 441], "to": [420, 441], "frames": 6}])";
    engine::RegisterSystems();
    const int code = engine::Run(options, [&] {
        SceneManager::SetBuildList({{"UiTest", [](Scene&) { BuildUiTestScene(); }}});
        SceneManager::LoadSceneImmediate(0);
        InputScriptPlayer::Play(script);
    });
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(std::filesystem::exists(options.screenshot));
    ExpectColor(5, 360, Color(0.09f, 0.1f, 0.13f), "page background");
    ExpectColor(919, 555, Color(0.3f, 0.75f, 0.4f), "plain image");
    ExpectColor(950, 479, Color(0.85f, 0.15f, 0.15f), "filled part of the health bar");
    ExpectColor(1200, 479, Color(0.1f, 0.1f, 0.1f), "empty part of the health bar");
    ExpectColor(380, 441, Color(0.3f, 0.6f, 1.0f), "slider filled by the drag");
}

}  // namespace
}  // namespace engine
