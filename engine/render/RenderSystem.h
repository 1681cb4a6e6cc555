#pragma once
// The render module's part of the frame. It keeps the registries of cameras, lights, renderers, particle
// systems, trails and post-processing volumes (each registers when it awakes), advances particles and
// trails in game time in the Advance phase (also headless), and in the Render phase hands the frame to
// the graphics device when the platform has attached one; without one (headless) nothing is drawn. The UI
// batch is emptied at the end of every Render phase either way.
//
// Register() joins it to the frame; it forgets every registration when the engine shuts down. Its Render
// runs late (SystemOrder::kRender), so systems that record UI quads in their own Render phase must come
// before it.

#include <cstdint>

#include "engine/core/SystemOrder.h"
#include "engine/core/EngineSystem.h"
#include "engine/render/DynamicGeometry.h"
#include "engine/render/PostProcessState.h"
#include "engine/render/RefList.h"
#include "engine/render/RenderStats.h"
#include "engine/render/SceneBatcher.h"

namespace engine {

class Camera;
class GraphicsDevice;
class Light;
class ParticleSystem;
class PostProcessVolume;
class Renderer;
class RibbonRenderer;
class Terrain;
class TrailRenderer;

class RenderSystem final : public EngineSystem {
public:
    static RenderSystem& Get();
    // Joins the frame (once; see engine/core/SystemOrder.h). Get() alone does not.
    static void Register();

    int Order() const override { return SystemOrder::kRender; }
    void Advance(float deltaTime) override;
    void Render() override;
    void Shutdown() override;

    void AddCamera(Camera* camera);
    void AddLight(Light* light);
    void AddMeshRenderer(Renderer* renderer);
    void AddRibbon(RibbonRenderer* ribbon);
    void AddRibbon(TrailRenderer* trail);
    void AddParticleSystem(ParticleSystem* system);
    void AddPostProcessVolume(PostProcessVolume* volume);
    void AddTerrain(Terrain* terrain);

    template <class F>
    void ForEachCamera(F&& f) {
        cameras_.ForEach(f);
    }
    template <class F>
    void ForEachLight(F&& f) {
        lights_.ForEach(f);
    }
    template <class F>
    void ForEachParticleSystem(F&& f) {
        particles_.ForEach(f);
    }
    template <class F>
    void ForEachRibbon(F&& f) {
        ribbons_.ForEach(f);
    }
    template <class F>
    void ForEachTerrain(F&& f) {
        terrains_.ForEach(f);
    }

    // The effects of the active volumes for this frame.
    PostProcessState ResolvePostProcessing();

    SceneBatcher& Batcher() { return batcher_; }
    DynamicGeometry& Dynamic() { return dynamic_; }

    // Set by the platform once a GL context is current; null detaches it (nothing is drawn).
    void SetDevice(GraphicsDevice* device) { device_ = device; }
    GraphicsDevice* Device() const { return device_; }

    // The last rendered frame (zeros while nothing is drawn).
    const RenderStats& Stats() const { return stats_; }
    RenderStats& MutableStats() { return stats_; }

private:
    RenderSystem() = default;

    RefList<Camera> cameras_;
    RefList<Light> lights_;
    RefList<ParticleSystem> particles_;
    RefList<RibbonRenderer> ribbons_;
    RefList<TrailRenderer> trails_;
    RefList<PostProcessVolume> volumes_;
    RefList<Terrain> terrains_;
    SceneBatcher batcher_;
    DynamicGeometry dynamic_;
    GraphicsDevice* device_ = nullptr;
    RenderStats stats_;
};

}  // namespace engine
