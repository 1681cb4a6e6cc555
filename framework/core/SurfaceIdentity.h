#pragma once
// Names the surface of one collider outright, whatever its texture says: a wooden crate painted with a
// metal texture, a puddle on concrete. The surface is matched by name against the loaded surfaces, so a
// name-only SurfaceInfo will do:
//
//   crate->AddComponent<SurfaceIdentity>()->m_Surface = std::make_shared<SurfaceInfo>("Wood");

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Texture2D.h"
#include "framework/core/SurfaceInfo.h"

namespace Vardex {

class SurfaceIdentity : public engine::Component {
public:
    std::shared_ptr<const SurfaceInfo> m_Surface;
    engine::TexturePtr m_SurfaceTexture;

    const SurfaceInfo* Surface() const { return m_Surface.get(); }
    const engine::TexturePtr& SurfaceTexture() const { return m_SurfaceTexture; }
    const engine::TexturePtr& GetSurfaceTexture() const { return m_SurfaceTexture; }
};

}  // namespace Vardex
