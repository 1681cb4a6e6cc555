#pragma once
// Gathers the static level geometry of the loaded scenes for baking: every enabled, solid collider that
// moves with no body (boxes and meshes as their triangles, spheres and capsules as blocking boxes) on the
// settings' layers, and every enabled NavMeshSource. Triggers, character controllers and colliders under a
// Rigidbody are left out: they move, so the surface must not be cut around them.

#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshGeometry.h"

namespace engine {

class NavMeshSceneGeometry {
public:
    // Appends to `out`; returns how many sources contributed.
    static int Collect(const NavMeshBuildSettings& settings, NavMeshGeometry& out);
};

}  // namespace engine
