#pragma once
// Marks a mesh as level geometry for navigation baking, placed by its object's transform: walkable (floor,
// ramps, stairs where flat enough) or an obstacle that only blocks. Static colliders are gathered without
// it; this is for meshes that have no collider, such as a render mesh of the floor.

#include "engine/core/Behaviour.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/geometry/Mesh.h"

namespace engine {

class NavMeshSource : public Behaviour {
public:
    NavMeshSource() = default;
    explicit NavMeshSource(MeshPtr mesh, NavArea area = NavArea::Walkable)
        : mesh(std::move(mesh)), area(area) {}
    NavMeshSource(const NavMeshSource&) = default;

    MeshPtr mesh;
    NavArea area = NavArea::Walkable;
};

}  // namespace engine
