/*
 * Chooses the ribbon's material, with the default line material as fallback.
 */
#include "engine/render/RibbonRenderer.h"

namespace engine {

const Material& RibbonRenderer::DrawMaterial() const {
    return SharedMaterial() ? *SharedMaterial() : *Material::DefaultLine();
}

}  // namespace engine
