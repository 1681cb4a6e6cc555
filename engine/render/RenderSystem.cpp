/*
 * Components enter themselves in weak-handle lists, one per kind, while mesh renderers go to the
 * batcher instead. Advance steps particles by the frame's delta and trails by the game clock.
 * Render then passes the whole system to the device, which can walk the lists through the ForEach
 * methods and ask for the resolved effects. Shutdown empties all of this, so a component has to be
 * added again before it takes part.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/UiBatch.h"

namespace engine {

RenderSystem& RenderSystem::Get() {
    static RenderSystem system;
    return system;
}

void RenderSystem::Register() {
    Engine::AddSystem(&Get());
}

void RenderSystem::AddCamera(Camera* camera) {
    cameras_.Add(camera);
}
void RenderSystem::AddLight(Light* light) {
    lights_.Add(light);
}
void RenderSystem::AddMeshRenderer(Renderer* renderer) {
    batcher_.Add(renderer);
}
void RenderSystem::AddRibbon(RibbonRenderer* ribbon) {
    ribbons_.Add(ribbon);
}
void RenderSystem::AddParticleSystem(ParticleSystem* system) {
    particles_.Add(system);
}
void RenderSystem::AddPostProcessVolume(PostProcessVolume* volume) {
    volumes_.Add(volume);
}
void RenderSystem::AddTerrain(Terrain* terrain) {
    terrains_.Add(terrain);
}

// A trail goes into two lists: ribbons_ lets it be drawn like a line, trails_ lets Advance age it.
// The overload is picked by static type, so a trail passed as a RibbonRenderer pointer would never
// advance.
void RenderSystem::AddRibbon(TrailRenderer* trail) {
    ribbons_.Add(trail);
    trails_.Add(trail);
}

void RenderSystem::Advance(float deltaTime) {
    particles_.ForEach([deltaTime](ParticleSystem& ps) {
        if (ps.IsActiveAndEnabled()) ps.Simulate(deltaTime);
    });
    // Read once, so all trails advance to the same moment.
    const float now = Time::GameTime();
    trails_.ForEach([now](TrailRenderer& trail) {
        if (trail.IsActiveAndEnabled()) trail.Advance(now);
    });
}

void RenderSystem::Render() {
    if (device_) device_->RenderFrame(*this);
    UiBatch::Clear();
}

// The device pointer is left as it is; only SetDevice changes it.
void RenderSystem::Shutdown() {
    cameras_.Clear();
    lights_.Clear();
    particles_.Clear();
    ribbons_.Clear();
    trails_.Clear();
    volumes_.Clear();
    terrains_.Clear();
    batcher_.Clear();
    stats_ = {};
    UiBatch::Reset();
    RenderSettings::Reset();
}

PostProcessState RenderSystem::ResolvePostProcessing() {
    PostProcessState state;
    const PostProcessVolume* gradingFrom = nullptr;
    const PostProcessVolume* dofFrom = nullptr;
    const ColorGrading* grading = nullptr;
    const DepthOfField* dof = nullptr;
    // The highest priority wins; among equals the later-registered volume.
    volumes_.ForEach([&](PostProcessVolume& v) {
        // A volume of zero weight is passed over here, before priorities are compared, so it
        // cannot hide a lower one that has an effect.
        if (!v.IsActiveAndEnabled() || !v.Profile() || v.weight <= 0.0f) return;
        if (const auto* g = v.Profile()->GetSetting<ColorGrading>(); g && g->enabled) {
            if (!gradingFrom || v.priority >= gradingFrom->priority) gradingFrom = &v, grading = g;
        }
        // Each effect is chosen separately, so grading and depth of field may come from different
        // volumes.
        if (const auto* d = v.Profile()->GetSetting<DepthOfField>(); d && d->enabled) {
            if (!dofFrom || v.priority >= dofFrom->priority) dofFrom = &v, dof = d;
        }
    });
    if (grading) {
        const float w = std::clamp(gradingFrom->weight, 0.0f, 1.0f);
        state.colorGrading = true;
        // Clamped before scaling: a saturation of 150 at weight 0.5 gives 50, not 75.
        state.saturation = std::clamp(grading->saturation, -100.0f, 100.0f) * w;
        state.contrast = std::clamp(grading->contrast, -100.0f, 100.0f) * w;
        state.colorFilter = Color::LerpUnclamped(Color::white, grading->colorFilter, w);
    }
    if (dof) {
        state.depthOfField = true;
        // Distance and aperture are not scaled by the weight; strength alone carries it.
        state.focusDistance = std::max(dof->focusDistance, 0.01f);
        state.aperture = std::clamp(dof->aperture, 0.1f, 32.0f);
        state.strength = std::clamp(dofFrom->weight, 0.0f, 1.0f);
    }
    return state;
}

}  // namespace engine
