/*
 * Builds a fixed scene whose content does not depend on outside input, so that frames can be
 * compared between runs. Build creates the objects in the active scene and returns plain pointers
 * to the ones a caller may want to change; the scene's objects are not owned by the returned
 * struct. The overlay is a component of its own because its panel has to be recorded anew each
 * frame.
 */
#include "engine/render/RenderTestScene.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/UiBatch.h"

namespace engine {

namespace {

// Gives each object a material of its own, so changing the box's colour leaves the plane alone.
// The mesh is moved into the filter.
MeshRenderer* AddMesh(const char* name, MeshPtr mesh, const Color& color, const Vector3& position) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetPosition(position);
    go->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::make_shared<Material>(std::string(name) + " material", color));
    return r;
}

}  // namespace

RenderTestScene RenderTestScene::Build() {
    RenderTestScene s;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({0.0f, 2.5f, -6.0f});
    // The position has to be set first, since the direction to the target is taken from it.
    cam->GetTransform().LookAt({0.0f, 0.5f, 0.0f});
    s.camera = cam->AddComponent<Camera>();
    s.camera->backgroundColor = kBackground;
    s.camera->fieldOfView = 50.0f;

    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    auto* light = sun->AddComponent<Light>(LightType::Directional);
    light->intensity = 1.0f;

    GameObject* lamp = GameObject::Create("Lamp");
    lamp->GetTransform().SetPosition({-2.0f, 1.5f, -1.0f});
    auto* point = lamp->AddComponent<Light>(LightType::Point);
    point->color = {1.0f, 0.8f, 0.5f, 1.0f};
    point->intensity = 1.5f;
    point->range = 5.0f;

    s.plane = AddMesh("Plane", PrimitiveMeshes::Plane(10.0f, 4), kPlaneColor, Vector3::zero);
    // The cube has side 1 and is centred on its origin, so a height of 0.5 rests it on the plane
    // at y = 0.
    s.box = AddMesh("Box", PrimitiveMeshes::Cube(), kBoxColor, {0.0f, 0.5f, 0.0f});
    // Turned about the vertical axis so that the camera sees two of its sides rather than one face
    // head on.
    s.box->GetTransform().SetEulerAngles({0.0f, 35.0f, 0.0f});

    GameObject* fx = GameObject::Create("Burst");
    fx->GetTransform().SetPosition({1.8f, 1.2f, -0.5f});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = 1.0f;
    // No steady emission: the particles come from the single burst below, and looping is off so it
    // does not repeat.
    ps->rateOverTime = 0.0f;
    ps->bursts.push_back({0.0f, 40, 40, 1, 0.01f});
    ps->startLifetime = 10.0f;
    ps->startSpeed = FloatRange(0.0f, 0.3f);
    ps->startSize = 0.35f;
    ps->startColor = Color(1.0f, 0.95f, 0.3f, 1.0f);
    ps->shape.shapeType = ParticleShapeType::Sphere;
    ps->shape.radius = 0.3f;
    // A fixed seed in place of an automatic one keeps the particle pattern repeatable.
    ps->useAutoRandomSeed = false;
    ps->randomSeed = 7;
    s.burst = ps;

    GameObject* post = GameObject::Create("Post-process Volume");
    s.volume = post->AddComponent<PostProcessVolume>();
    auto profile = std::make_shared<PostProcessProfile>("Test profile");
    // The setting is present but disabled, so resolving the effects skips it until a caller
    // enables it through the volume's profile.
    profile->AddSettings<ColorGrading>().enabled = false;
    s.volume->SetProfile(profile);

    GameObject::Create("Overlay")->AddComponent<RenderTestOverlay>();
    return s;
}

void RenderTestOverlay::Update() {
    const Rect& r = RenderTestScene::kPanelRect;
    UiBatch::DrawRect(r, RenderTestScene::kPanelColor);
    // The text is inset by 10 pixels at the sides and 6 above and below: the panel at 20, 20 of
    // 300 x 70 gives a text area at 30, 26 of 280 x 58.
    UiBatch::DrawText(Rect(r.x + 10, r.y + 6, r.width - 20, r.height - 12), "12 / \u221E\nLoading ... 40%",
                      22.0f, Color::white, TextAnchor::UpperLeft);
}

}  // namespace engine
