#pragma once
// The interface's draw pass into the renderer's 2D layer (UiBatch): each draw command becomes a coloured
// quad, an image (whole, cut, sliced or radially filled) or a run of text, converted to the batch's
// top-left screen origin. Turned quads are drawn as their axis-aligned bounds (the batch takes rectangles);
// radial fills are swept from the top (the batch's one radial fill), whatever their origin and method. Used
// automatically at render time whenever the renderer has a graphics device (windowed runs and offscreen
// screenshots).

#include "engine/ui/UiRenderer.h"

namespace engine {

class UiBatchRenderer final : public UiRenderer {
public:
    static UiBatchRenderer& Instance();
    void Draw(const UiDrawList& list, int screenWidth, int screenHeight) override;

private:
    UiBatchRenderer();
};

}  // namespace engine
