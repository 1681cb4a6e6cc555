#pragma once
// The windowed platform: the SDL window with its GL context, the graphics device attached to the render
// system, the system events of every frame (polled in the frame's first phase into PlatformEvents; quit
// and resize handled here), device vibration through SDL haptics, URL opening, the developer overlay and
// the end of each frame (screenshot, overlay, buffer swap).
//
// An offscreen platform is the same without events, overlay or desktop window: a hidden window on SDL's
// offscreen driver whose only use is to draw a picture of a headless run.

#include <filesystem>
#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/core/SystemOrder.h"
#include "engine/platform/SdlEventTranslator.h"
#include "engine/platform/SdlWindow.h"

namespace engine {

class DevOverlay;
class GraphicsDevice;

class WindowedPlatform final : public EngineSystem {
public:
    // Null, with the reason on the console, when the window, the context or the renderer can't be made.
    static std::unique_ptr<WindowedPlatform> Create(const WindowSettings& settings);
    static std::unique_ptr<WindowedPlatform> CreateOffscreen(int width, int height, bool gles = false);
    ~WindowedPlatform() override;

    // Joins the running engine: registers for the frame's first phase (windowed only), sets the screen
    // size and attaches the renderer. Call after Engine::Initialize.
    void Attach();

    int Order() const override { return SystemOrder::kPlatform; }
    void BeginFrame() override;

    // Writes the frame just rendered (before Present) as PNG.
    bool Capture(const std::filesystem::path& path) const;
    // Draws the overlay (when shown) and swaps the buffers.
    void Present(float frameMilliseconds);

    // The developer overlay is shown (F3 toggles it).
    bool OverlayVisible() const;

    SdlWindow& Window() { return *window_; }
    GraphicsDevice& Device() { return *device_; }

private:
    WindowedPlatform() = default;
    void UpdateScreenSize();
    // A program sent to the background stands still (game time stops) until it is back in front.
    void PauseForBackground();
    void ResumeFromBackground();

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<GraphicsDevice> device_;
    std::unique_ptr<DevOverlay> overlay_;
    SdlEventTranslator translator_;
    bool interactive_ = false;
    bool attached_ = false;
    bool pausedForBackground_ = false;
    float timeScaleBeforeBackground_ = 1.0f;
};

}  // namespace engine
