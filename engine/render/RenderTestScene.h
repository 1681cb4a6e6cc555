#pragma once
// A small scene that shows every part of the renderer at once, for pixel tests, benchmarks and a quick
// look at a build (`--render-test`): a lit box on a plane, a point light, a particle burst, a
// post-processing volume (its colour grading present but switched off) and a UI panel with text. The
// camera is at (0, 2.5, -6) looking at the box.

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

class Camera;
class ParticleSystem;
class PostProcessVolume;
class MeshRenderer;

struct RenderTestScene {
    static constexpr Color kBackground{0.10f, 0.12f, 0.16f, 1.0f};
    static constexpr Color kBoxColor{0.85f, 0.20f, 0.15f, 1.0f};
    static constexpr Color kPlaneColor{0.35f, 0.55f, 0.35f, 1.0f};
    static constexpr Color kPanelColor{0.05f, 0.05f, 0.30f, 1.0f};
    static constexpr Rect kPanelRect{20.0f, 20.0f, 300.0f, 70.0f};  // screen pixels, top-left origin

    Camera* camera = nullptr;
    MeshRenderer* box = nullptr;
    MeshRenderer* plane = nullptr;
    ParticleSystem* burst = nullptr;
    PostProcessVolume* volume = nullptr;

    // Builds the scene in the active scene.
    static RenderTestScene Build();
};

// Draws the test scene's UI panel every frame: a quad and the text "12 / ∞" with a second line below.
class RenderTestOverlay final : public Behaviour {
public:
    void Update() override;
};

}  // namespace engine
