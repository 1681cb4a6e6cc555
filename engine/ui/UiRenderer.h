#pragma once
// Where the interface's draw list goes each frame: the windowed platform installs a renderer that draws
// it over the 3D scene (UiSystem::SetRenderer). Headless there is none and nothing is drawn.

namespace engine {

class UiDrawList;

class UiRenderer {
public:
    virtual ~UiRenderer() = default;
    // Draws the list (screen pixels, origin bottom-left) on a screen of that size.
    virtual void Draw(const UiDrawList& list, int screenWidth, int screenHeight) = 0;
};

}  // namespace engine
