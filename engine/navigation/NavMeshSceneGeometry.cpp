/*
 * Builds one bake input from two passes over the loaded objects, colliders first and then marked
 * meshes. Each piece is appended to the caller's geometry with a world matrix and an area kind.
 * What is already in the geometry stays, and a mesh raises the count only if it was really added.
 */
#include "engine/navigation/NavMeshSceneGeometry.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"

namespace engine {

namespace {

// The range test comes before the shift, which is only defined for 0 to 31. Layer 3 tests bit 8,
// so a mask of 12 lets it in and a mask of 4 does not.
bool OnLayer(const Component& c, int mask) {
    const int layer = c.GetGameObject().Layer();
    return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
}

// False for a null mesh or one without triangles, so the caller does not count it as a
// contributor.
bool AddMesh(const Mesh* mesh, const Transform& t, NavArea area, NavMeshGeometry& out) {
    if (!mesh || mesh->triangles.empty()) return false;
    return out.AddMesh(*mesh, area, t.LocalToWorldMatrix());
}

}  // namespace

int NavMeshSceneGeometry::Collect(const NavMeshBuildSettings& settings, NavMeshGeometry& out) {
    int count = 0;
    for (Collider* c : FindObjectsByType<Collider>()) {
        if (!c->Enabled() || c->IsTrigger() || c->Kind() == ColliderKind::Controller ||
            c->AttachedRigidbody() || !OnLayer(*c, settings.layerMask))
            continue;
        const Transform& t = c->GetTransform();
        switch (c->Kind()) {
            case ColliderKind::Box: {
                const auto* box = static_cast<const BoxCollider*>(c);
                const Vector3 size(std::fabs(box->Size().x), std::fabs(box->Size().y),
                                   std::fabs(box->Size().z));
                out.AddBox(Bounds(box->Center(), size), t.LocalToWorldMatrix(), NavArea::Walkable);
                ++count;
                break;
            }
            case ColliderKind::Mesh:
                if (AddMesh(static_cast<const MeshCollider*>(c)->SharedMesh().get(), t, NavArea::Walkable,
                            out))
                    ++count;
                break;
            case ColliderKind::Terrain:
                // Ground, placed at the object's position like the heightfield itself.
                if (out.AddMesh(*static_cast<const TerrainCollider*>(c)->ToMesh(), NavArea::Walkable,
                                Matrix4x4::Translate(t.Position())))
                    ++count;
                break;
            default: {
                // Round shapes are not level floor: they only keep agents away.
                const Bounds b = c->GetBounds();
                // The bounds are taken as world coordinates, hence the identity matrix: the
                // object's own matrix would place them a second time. A tilted capsule therefore
                // blocks its whole axis-aligned box.
                out.AddBox(Bounds(b.center, b.Size()), Matrix4x4::identity, NavArea::Obstacle);
                ++count;
                break;
            }
        }
    }
    // Sources are not matched against the colliders above, so an object with both a box collider
    // and a source adds two pieces and counts twice.
    for (NavMeshSource* s : FindObjectsByType<NavMeshSource>())
        if (s->Enabled() && OnLayer(*s, settings.layerMask) &&
            AddMesh(s->mesh.get(), s->GetTransform(), s->area, out))
            ++count;
    return count;
}

}  // namespace engine
