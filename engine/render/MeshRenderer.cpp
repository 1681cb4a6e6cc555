#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void MeshRenderer::Awake() {
    RenderSystem::Get().AddMeshRenderer(this);
}

const MeshPtr& MeshRenderer::DrawnMesh() const {
    static const MeshPtr none;
    MeshFilter* filter = filter_.Get();
    if (!filter) {
        // Looked up again only while missing: the filter may be added after the renderer.
        filter = GetComponent<MeshFilter>();
        filter_ = filter;
    }
    return filter ? filter->GetMesh() : none;
}

}  // namespace engine
