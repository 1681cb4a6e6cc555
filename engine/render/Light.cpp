/*
 * Registers a light with the render system when it awakes.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"

namespace engine {

void Light::Awake() {
    RenderSystem::Get().AddLight(this);
}

}  // namespace engine
