/*
 * Replaces a scene's view with one of three rigs. InstallViewRig first measures what is drawn,
 * then saves the old background while disabling the cameras, and only then builds the chosen rig.
 * That order matters, because DisableSceneCameras would also turn off a rig camera created before
 * it. The measured bounds aim each rig, and their horizontal size sets how far back the free-fly
 * and orbit cameras start.
 */
#include "demo/ViewRig.h"

#include <array>

#include "demo/CameraRig.h"
#include "demo/FreeFly_Camera.h"
#include "demo/TopDown_Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Terrain.h"

using engine::Vector3;

namespace Vardex::Demo {
namespace {

struct RigName {
    ViewRig rig;
    std::string_view name;
};
// Serves the lookups in both directions, so a new rig needs an entry here as well as a case in
// InstallViewRig.
constexpr std::array<RigName, 3> kRigNames{{
    {ViewRig::TopDown, "topdown"},
    {ViewRig::FreeFly, "freefly"},
    {ViewRig::Orbit, "orbit"},
}};

// Views start this far from small scenes at the least, so a single crate is not filled edge to edge.
constexpr float kMinFramedRadius = 5.0f;
constexpr float kTopDownPitch = 50.0f;
// The orbit rig starts from a corner of the scene, so its turn about the middle reads at once.
constexpr float kOrbitStartYaw = 45.0f;

// Transforms all eight corners, since under rotation the two extreme corners no longer bound the
// box: a unit square turned by 45 degrees is about 1.41 wide. The bits of the corner number choose
// hi or lo for x, y and z, so 5 means hi.x, lo.y, hi.z.
engine::Bounds WorldBounds(const engine::Bounds& local, const engine::Matrix4x4& toWorld) {
    const Vector3 lo = local.Min(), hi = local.Max();
    // Seeded with corner 0, which is why the loop starts at 1; a default box would pull the origin
    // into the result.
    engine::Bounds out(toWorld.MultiplyPoint3x4(lo), Vector3::zero);
    for (int corner = 1; corner < 8; ++corner)
        out.Encapsulate(toWorld.MultiplyPoint3x4(
            {corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z}));
    return out;
}

using Background = std::optional<engine::Color>;

// Turns off every camera and returns the background of the one the scene viewed through, if any.
Background DisableSceneCameras() {
    Background background;
    // Copied before the loop disables the cameras, so the lookup sees the scene as it was.
    if (const engine::Camera* main = engine::Camera::Main()) background = main->backgroundColor;
    for (engine::Camera* camera : engine::FindObjectsByType<engine::Camera>(true)) camera->SetEnabled(false);
    return background;
}

engine::Camera* AddCamera(engine::GameObject& go, const Background& background) {
    go.SetTag("MainCamera");
    auto* camera = go.AddComponent<engine::Camera>();
    // With no main camera in the scene, the new camera keeps its own default background.
    if (background) camera->backgroundColor = *background;
    return camera;
}

engine::Camera* InstallTopDown(const engine::Bounds& framed, const Background& background) {
    engine::GameObject* go = engine::GameObject::Create("TopDown_Camera");
    // Sets only the rotation, because TopDown_Camera derives the position itself. The pitch of 50
    // lies within the limits Turn enforces, so the first frame keeps it.
    go->GetTransform().SetEulerAngles({kTopDownPitch, 0.0f, 0.0f});
    engine::Camera* camera = AddCamera(*go, background);
    auto* rig = go->AddComponent<TopDown_Camera>();
    // Aims at the floor of the box rather than its middle, so the zoom distance is measured from
    // the lowest drawn point.
    rig->cameraTarget = {framed.center.x, framed.Min().y, framed.center.z};
    const std::vector<engine::Terrain*> terrains = engine::Terrain::ActiveTerrains();
    // GroundHeight consults the layers only when no terrain is set, so one of the two sources is
    // enough.
    if (!terrains.empty())
        rig->terrain = terrains.front();
    else
        rig->groundLayers = engine::Physics::DefaultRaycastLayers;
    return camera;
}

engine::Camera* InstallFreeFly(const engine::Bounds& framed, float radius, const Background& background) {
    engine::GameObject* go = engine::GameObject::Create("FreeFly_Camera");
    // Above and behind the middle: a radius of 5 puts the camera 2 up and 6 back.
    go->GetTransform().SetPosition(framed.center + Vector3{0.0f, radius * 0.4f, -radius * 1.2f});
    go->GetTransform().LookAt(framed.center);
    engine::Camera* camera = AddCamera(*go, background);
    go->AddComponent<FreeFly_Camera>();  // takes its start from the pose above
    return camera;
}

engine::Camera* InstallOrbit(const engine::Bounds& framed, float radius, const Background& background) {
    engine::GameObject* pivot = engine::GameObject::Create("CameraRig");
    pivot->GetTransform().SetPositionAndRotation(framed.center,
                                                 engine::Quaternion::Euler(0.0f, kOrbitStartYaw, 0.0f));
    engine::GameObject* go = engine::GameObject::Create("Camera", &pivot->GetTransform());
    // The offset is local to the pivot at the centre, so turning the pivot carries the camera
    // around the scene. A radius of 10 gives 6 up and 16 back, about 17.1 from the middle.
    go->GetTransform().SetLocalPosition({0.0f, radius * 0.6f, -radius * 1.6f});
    go->GetTransform().LookAt(framed.center);
    engine::Camera* camera = AddCamera(*go, background);
    pivot->AddComponent<CameraRig>()->cam = go;
    return camera;
}

}  // namespace

std::optional<ViewRig> ParseViewRig(std::string_view name) {
    for (const RigName& entry : kRigNames)
        if (entry.name == name) return entry.rig;
    return std::nullopt;
}

std::string_view ViewRigName(ViewRig rig) {
    for (const RigName& entry : kRigNames)
        if (entry.rig == rig) return entry.name;
    // A value missing from the table gives an empty view.
    return {};
}

engine::Bounds DrawnBounds() {
    engine::Bounds bounds;
    bool any = false;
    for (const engine::Renderer* renderer : engine::FindObjectsByType<engine::Renderer>()) {
        const engine::MeshPtr& mesh = renderer->DrawnMesh();
        if (!renderer->Enabled() || !mesh) continue;
        const engine::Bounds box =
            WorldBounds(mesh->GetBounds(), renderer->GetTransform().LocalToWorldMatrix());
        // The first box replaces the default one instead of joining it; otherwise the origin would
        // count as drawn in a scene that lies far from it.
        if (any)
            bounds.Encapsulate(box);
        else
            bounds = box;
        any = true;
    }
    return bounds;
}

engine::Camera* InstallViewRig(ViewRig rig) {
    const engine::Bounds framed = DrawnBounds();
    // Takes the larger horizontal half-size and ignores height: extents of 12 by 8 give 12, while
    // 3 by 2 are raised to 5.
    const float radius =
        engine::Mathf::Max(kMinFramedRadius, engine::Mathf::Max(framed.extents.x, framed.extents.z));
    const Background background = DisableSceneCameras();
    switch (rig) {
        case ViewRig::TopDown:
            return InstallTopDown(framed, background);
        case ViewRig::FreeFly:
            return InstallFreeFly(framed, radius, background);
        case ViewRig::Orbit:
            return InstallOrbit(framed, radius, background);
    }
    // Reached only by a value outside the three enumerators.
    return nullptr;
}

}  // namespace Vardex::Demo
