#pragma once
// A baked navigation surface and the queries on it: the nearest point on the surface, full and straight
// paths between two points, and a line view for debug drawing. Baked from NavMeshGeometry (world-space
// triangles) with NavMeshBuildSettings; Bake can be called again at any time to rebuild it (agents on it
// are moved onto the new surface). A failed bake logs why and keeps the previous surface.
//
// Agents use the scene's current surface (NavigationSystem::SetNavMesh, or NavigationSystem::BakeScene,
// which gathers the scene's static colliders and walkable meshes).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshDebugLine.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds the surface; false (logged, previous surface kept) when the settings or the geometry cannot
    // give one.
    bool Bake(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
    void Clear();

    bool IsBaked() const { return mesh_ != nullptr; }
    // Changes with every successful bake or clear.
    uint64_t Version() const { return version_; }
    const NavMeshBuildSettings& Settings() const { return settings_; }
    int PolygonCount() const;
    // Milliseconds the last successful bake took.
    double LastBakeMilliseconds() const { return lastBakeMs_; }

    // The nearest surface point within maxDistance of `position`.
    bool SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance) const;
    // Plans from `from` to `to` (both snapped to the surface within a few metres). True when a path was
    // found, complete or partial; the path's status tells which.
    bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) const;
    // Polygon edges of the surface, lifted slightly above it so they draw over the floor.
    void DebugLines(std::vector<NavMeshDebugLine>& out) const;

    // The Detour objects, for the agents' crowd and for benchmarks; null while not baked.
    dtNavMesh* Detour() const { return mesh_.get(); }
    dtNavMeshQuery* Query() const { return query_.get(); }
    const dtQueryFilter& Filter() const { return *filter_; }
    // How far from the surface (half extents) a point may lie to be snapped onto it.
    Vector3 SnapExtents() const;

    static constexpr int kMaxPathPolygons = 512;

private:
    struct DetourDeleter {
        void operator()(dtNavMesh* m) const;
        void operator()(dtNavMeshQuery* q) const;
    };
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query_;
    std::unique_ptr<dtQueryFilter> filter_;
    NavMeshBuildSettings settings_;
    uint64_t version_ = 0;
    double lastBakeMs_ = 0.0;
};

}  // namespace engine
