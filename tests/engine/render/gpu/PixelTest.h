#pragma once
// A fresh engine with an offscreen OpenGL context and the graphics device attached, for tests that look at
// pixels. The context comes from SDL's offscreen driver (no display needed) and is shared by the tests of
// a run; without one the test is skipped.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "../../core/EngineFixture.h"
#include "engine/core/Application.h"
#include "engine/math/Color.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"

namespace engine::testing {

class PixelTest : public EngineTest {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        window_ = SDL_CreateWindow("pixels", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) return;
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) return;
        device_ = GraphicsDevice::Create().release();
    }

    static void TearDownTestSuite() {
        delete device_;
        device_ = nullptr;
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        context_ = nullptr;
        window_ = nullptr;
        SDL_Quit();
    }

    void SetUp() override {
        EngineTest::SetUp();
        if (!device_) GTEST_SKIP() << "no OpenGL context: " << SDL_GetError();
        Screen::SetSize(kWidth, kHeight);
        RenderSystem::Get().SetDevice(device_);
    }

    void TearDown() override {
        RenderSystem::Get().SetDevice(nullptr);
        EngineTest::TearDown();
    }

    // Renders one frame and keeps its pixels.
    void RenderFrame(float dt = 1.0f / 60.0f) {
        Engine::Step(dt);
        int w = 0, h = 0;
        ASSERT_TRUE(device_->ReadPixels(pixels_, w, h));
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
    }

    // The pixel at (x, y) from the top-left of the last frame.
    Color Pixel(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
        return Color(Color32(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]));
    }

    GraphicsDevice& Device() { return *device_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }

    static bool Near(const Color& a, const Color& b, float tolerance = 0.02f) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

private:
    static inline SDL_Window* window_ = nullptr;
    static inline SDL_GLContext context_ = nullptr;
    static inline GraphicsDevice* device_ = nullptr;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine::testing
