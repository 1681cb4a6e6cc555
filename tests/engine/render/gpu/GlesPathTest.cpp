// The phone's renderer path on the desktop: the test scene (lit box, shadow, particles, text) drawn through
// an OpenGL 3.3 core context and through an OpenGL ES 3.0 context gives the same picture, up to rounding.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "../../core/EngineFixture.h"
#include "engine/core/Application.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTestScene.h"
#include "engine/render/Screenshot.h"

namespace engine::testing {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;

// A hidden window on the offscreen driver with its own context (core or ES) and a device on it.
struct Context {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    std::unique_ptr<GraphicsDevice> device;

    bool Open(bool gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
        window = SDL_CreateWindow("pixels", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) return false;
        gl = SDL_GL_CreateContext(window);
        if (!gl) return false;
        SDL_GL_MakeCurrent(window, gl);
        device = GraphicsDevice::Create(gles);
        return device != nullptr;
    }
    ~Context() {
        if (gl) SDL_GL_MakeCurrent(window, gl);
        device.reset();
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
    }
};

class GlesPathTest : public EngineTest {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        videoUp_ = SDL_Init(SDL_INIT_VIDEO) == 0;
    }
    static void TearDownTestSuite() {
        if (videoUp_) SDL_Quit();
    }

    // Draws the current scene with the context's device and reads the frame back.
    static bool Draw(Context& c, std::vector<uint8_t>& pixels) {
        SDL_GL_MakeCurrent(c.window, c.gl);
        RenderSystem::Get().SetDevice(c.device.get());
        Engine::Step(0.0f);
        int w = 0, h = 0;
        const bool read = c.device->ReadPixels(pixels, w, h) && w == kWidth && h == kHeight;
        RenderSystem::Get().SetDevice(nullptr);
        return read;
    }

    static inline bool videoUp_ = false;
};

TEST_F(GlesPathTest, TheTestSceneLooksTheSameThroughGlAndGles) {
    if (!videoUp_) GTEST_SKIP() << "no video: " << SDL_GetError();
    Context core, es;
    if (!core.Open(false)) GTEST_SKIP() << "no OpenGL 3.3 context: " << SDL_GetError();
    if (!es.Open(true)) GTEST_SKIP() << "no OpenGL ES 3.0 context: " << SDL_GetError();
    EXPECT_NE(es.device->Description().find("OpenGL ES"), std::string::npos) << es.device->Description();

    Screen::SetSize(kWidth, kHeight);
    RenderTestScene::Build();
    for (int i = 0; i < 10; ++i) Engine::Step(1.0f / 60.0f);  // the burst flies out (nothing drawn yet)
    std::vector<uint8_t> a, b;
    ASSERT_TRUE(Draw(core, a));
    ASSERT_TRUE(Draw(es, b));

    long red = 0;  // the box is there (not two empty frames)
    for (size_t i = 0; i < a.size(); i += 4) red += a[i] > 2 * a[i + 1] && a[i] > 80;
    EXPECT_GT(red, kWidth * kHeight / 100);

    // Both drivers rasterise the same triangles; only rounding in the shaders may differ.
    long off = 0, total = 0;
    int worst = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        for (size_t k = 0; k < 3; ++k) {
            const int d = std::abs(static_cast<int>(a[i + k]) - static_cast<int>(b[i + k]));
            total += d;
            worst = std::max(worst, d);
            off += d > 6;
        }
    const double mean = static_cast<double>(total) / static_cast<double>(a.size() / 4 * 3);
    EXPECT_LT(mean, 0.5) << "mean channel difference";
    EXPECT_LT(off, static_cast<long>(a.size() / 4 * 3 / 500))
        << "channels more than 6/255 apart; worst " << worst;
    if (HasFailure()) {
        Screenshot::WritePng(std::filesystem::current_path() / "gl33.png", a, kWidth, kHeight);
        Screenshot::WritePng(std::filesystem::current_path() / "gles30.png", b, kWidth, kHeight);
    }
}

}  // namespace
}  // namespace engine::testing
