/*
 * Wraps each generated mesh in a new shared handle instead of editing the one already set, so
 * other holders of the earlier mesh keep it unchanged.
 */
#include "procedural/GeneratorComponent.h"

#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace procedural {

void SetGeneratedMesh(engine::Component& generator, engine::Mesh mesh) {
    engine::GameObject& object = generator.GetGameObject();
    auto* filter = object.GetComponent<engine::MeshFilter>();
    if (filter == nullptr) filter = object.AddComponent<engine::MeshFilter>();
    filter->SetMesh(std::make_shared<engine::Mesh>(std::move(mesh)));
}

}  // namespace procedural
