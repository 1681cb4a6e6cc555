#pragma once
// The developer overlay of the windowed platform: a small Dear ImGui window with the frame time, the draw
// calls and the number of objects, shown and hidden with F3. It is drawn after the screenshot is taken,
// so pictures never show it. Only the windowed platform creates it, and not on the web page, which leaves
// Dear ImGui out to keep its download small.

#include <SDL2/SDL_events.h>

struct SDL_Window;

namespace engine {

struct RenderStats;

class DevOverlay {
public:
    static constexpr int kToggleKey = SDLK_F3;

    DevOverlay(SDL_Window* window, void* glContext, bool gles);
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    // Every SDL event passes through here first; F3 toggles the overlay.
    void ProcessEvent(const SDL_Event& event);
    void Draw(float frameMilliseconds, const RenderStats& stats, int objectCount);

private:
    bool visible_ = false;
    [[maybe_unused]] bool ready_ = false;  // unused on the web page, which has no overlay
};

}  // namespace engine
