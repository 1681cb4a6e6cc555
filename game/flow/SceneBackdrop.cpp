/*
 * Builds simple scenery from coloured meshes in code. BuildYard lays out the light, the ground and
 * the props, and Build adds a fixed camera and a canvas label around that yard. The blocks share
 * one path through AddMesh; ground and props additionally carry a NavMeshSource, which is what a
 * later bake reads. Nothing is kept between calls, so calling a builder twice adds a second set of
 * objects.
 */
#include "game/flow/SceneBackdrop.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace {

constexpr float kGroundSize = 40.0f;

// Each call makes its own material, so recolouring one object leaves the others as they are, while
// the mesh may be shared between objects.
engine::GameObject* AddMesh(const char* name, engine::MeshPtr mesh, const engine::Color& color,
                            const engine::Vector3& position, const engine::Vector3& scale, float yaw) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->GetTransform().SetPosition(position);
    go->GetTransform().SetLocalScale(scale);
    go->GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
    go->AddComponent<engine::MeshFilter>()->SetMesh(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<engine::Material>(std::string(name) + " material", color));
    return go;
}

// The navigation source uses the same cube as the drawn block and sits on the same object, so what
// is seen and what blocks the way have one position, size and yaw.
void AddObstacle(const char* name, const engine::Color& color, const engine::Vector3& position,
                 const engine::Vector3& scale, float yaw) {
    SceneBackdrop::AddBlock(name, color, position, scale, yaw)
        ->AddComponent<engine::NavMeshSource>(engine::PrimitiveMeshes::Cube(), engine::NavArea::Obstacle);
}

}  // namespace

// A block made here is only drawn. A caller who wants it to count for navigation has to add a
// NavMeshSource, as AddObstacle does.
engine::GameObject* SceneBackdrop::AddBlock(const char* name, const engine::Color& color,
                                            const engine::Vector3& position, const engine::Vector3& scale,
                                            float yaw) {
    return AddMesh(name, engine::PrimitiveMeshes::Cube(), color, position, scale, yaw);
}

void SceneBackdrop::BuildYard() {
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->GetTransform().SetEulerAngles({45.0f, -30.0f, 0.0f});
    sun->AddComponent<engine::Light>(engine::LightType::Directional)->intensity = 1.0f;

    // One mesh serves both for drawing and as the walkable source, so the two cannot differ in
    // size.
    engine::MeshPtr ground = engine::PrimitiveMeshes::Plane(kGroundSize, 8);
    AddMesh("Ground", ground, {0.33f, 0.36f, 0.30f, 1.0f}, engine::Vector3::zero, engine::Vector3::one, 0.0f)
        ->AddComponent<engine::NavMeshSource>(ground, engine::NavArea::Walkable);
    const engine::Color crate{0.55f, 0.40f, 0.24f, 1.0f};
    // Positions are centres, so a prop stands on the ground when its y is half its height: 0.5 for
    // a crate of 1, 1.5 for the wall of 3, 0.6 for the barrel of 1.2. The third crate, at 1.5,
    // rests on top of the first two.
    AddObstacle("Crate", crate, {-2.5f, 0.5f, 3.0f}, engine::Vector3::one, 20.0f);
    AddObstacle("Crate", crate, {-1.4f, 0.5f, 3.6f}, engine::Vector3::one, -10.0f);
    AddObstacle("Crate", crate, {-2.0f, 1.5f, 3.3f}, engine::Vector3::one, 5.0f);
    AddObstacle("Wall", {0.45f, 0.45f, 0.48f, 1.0f}, {3.0f, 1.5f, 8.0f}, {8.0f, 3.0f, 0.5f}, -15.0f);
    AddObstacle("Barrel", {0.70f, 0.12f, 0.10f, 1.0f}, {2.0f, 0.6f, 2.5f}, {0.7f, 1.2f, 0.7f}, 0.0f);
}

// Brings its own camera tagged MainCamera, so it suits scenes that have no player rig.
engine::Text* SceneBackdrop::Build(const std::string& title) {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({0.0f, 1.7f, -7.0f});
    cam->GetTransform().LookAt({0.0f, 1.0f, 4.0f});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->backgroundColor = {0.42f, 0.47f, 0.52f, 1.0f};
    camera->fieldOfView = 60.0f;

    BuildYard();

    engine::Canvas* canvas = engine::UiFactory::CreateCanvas("Canvas");
    engine::Text* label =
        engine::UiFactory::CreateText("Title", &canvas->GetTransform(), title, 40.0f, {900.0f, 80.0f});
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = engine::Color::white;
    if (auto* rect = label->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({0.0f, 200.0f});
    return label;
}
