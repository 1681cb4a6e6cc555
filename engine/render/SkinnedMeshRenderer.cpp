/*
 * Enters the renderer in the render system when it awakes.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/render/RenderSystem.h"

namespace engine {

void SkinnedMeshRenderer::Awake() {
    RenderSystem::Get().AddMeshRenderer(this);
}

}  // namespace engine
