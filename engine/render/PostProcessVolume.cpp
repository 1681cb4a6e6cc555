/*
 * Enters each volume in the render system's registry as it awakes.
 */
#include "engine/render/PostProcessVolume.h"

#include "engine/render/RenderSystem.h"

namespace engine {

void PostProcessVolume::Awake() {
    RenderSystem::Get().AddPostProcessVolume(this);
}

}  // namespace engine
