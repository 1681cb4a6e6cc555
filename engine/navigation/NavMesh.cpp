/*
 * Owns a Detour mesh, the query object that searches it and the polygon filter the searches share.
 * Bake builds a complete replacement in local variables and swaps it in only when every step has
 * succeeded, then tells the NavigationSystem. SamplePosition and CalculatePath first snap their
 * points to a polygon and report failure while nothing is baked. The query points into the mesh,
 * so wherever both are released the query has to go first.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <chrono>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/navigation/NavMeshBaker.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

namespace {
// Size of the search node pool; a path search that uses it up ends with a partial result.
constexpr int kMaxQueryNodes = 4096;
constexpr float kDebugLift = 0.05f;  // debug lines sit this far above the floor
}  // namespace

// Sums the straight pieces between corners; a path with no corner or a single one has length 0.
float NavMeshPath::Length() const {
    float total = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) total += Vector3::Distance(corners[i - 1], corners[i]);
    return total;
}

// Detour objects come from Detour's own allocator, so they have to go back through its matching
// free functions rather than delete.
void NavMesh::DetourDeleter::operator()(dtNavMesh* m) const {
    dtFreeNavMesh(m);
}
void NavMesh::DetourDeleter::operator()(dtNavMeshQuery* q) const {
    dtFreeNavMeshQuery(q);
}

// A polygon passes when it has at least one included flag and no excluded one, so this accepts
// every polygon with a nonzero flag and turns away those with none.
NavMesh::NavMesh() : filter_(std::make_unique<dtQueryFilter>()) {
    filter_->setIncludeFlags(0xffff);
    filter_->setExcludeFlags(0);
}

NavMesh::~NavMesh() {
    // Agents on this surface must let go of it before it goes.
    if (NavigationSystem* system = NavigationSystem::Instance()) system->NavMeshDestroyed(*this);
}

// Settings are checked before any baking work. Each early return leaves mesh_, query_, settings_
// and version_ as they were, which is what keeps the previous surface usable after a failure.
bool NavMesh::Bake(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
    const auto start = std::chrono::steady_clock::now();
    std::string why;
    if (!settings.Validate(&why)) {
        Debug::LogError("NavMesh: bake refused, setting out of range: " + why);
        return false;
    }
    std::string error;
    detail::BakedTile tile = detail::NavMeshBaker::Bake(geometry, settings, error);
    if (!tile.data) {
        Debug::LogError("NavMesh: bake failed: " + error);
        return false;
    }
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh(dtAllocNavMesh());
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query(dtAllocNavMeshQuery());
    // DT_TILE_FREE_DATA hands the tile's memory to the mesh only if init succeeds. On failure it
    // still belongs to this function and is freed here; in the query failure below the mesh
    // already owns it and frees it.
    if (!mesh || !query || dtStatusFailed(mesh->init(tile.data, tile.size, DT_TILE_FREE_DATA))) {
        dtFree(tile.data);
        Debug::LogError("NavMesh: bake failed: the surface could not be loaded");
        return false;
    }
    if (dtStatusFailed(query->init(mesh.get(), kMaxQueryNodes))) {
        Debug::LogError("NavMesh: bake failed: the surface could not be queried");
        return false;
    }
    // The crowd still points at the old surface: move it over before the old one is freed.
    std::unique_ptr<dtNavMesh, DetourDeleter> oldMesh = std::move(mesh_);
    // Declared after oldMesh so that it is destroyed before it. Both live until the function
    // returns, past the NavMeshRebuilt call that still needs them.
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> oldQuery = std::move(query_);
    mesh_ = std::move(mesh);
    query_ = std::move(query);
    settings_ = settings;
    ++version_;
    lastBakeMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Called after the new mesh, query, settings and version are in place, so the system sees the
    // finished new state.
    if (NavigationSystem* system = NavigationSystem::Instance()) system->NavMeshRebuilt(*this);
    return true;
}

void NavMesh::Clear() {
    if (!mesh_) return;
    // Agents leave while the mesh and query still exist; only then are the two released, query
    // first.
    if (NavigationSystem* system = NavigationSystem::Instance()) system->NavMeshDestroyed(*this);
    query_.reset();
    mesh_.reset();
    ++version_;
}

// Adds up the polygons of the tiles in use; a tile slot without a header is empty.
int NavMesh::PolygonCount() const {
    if (!mesh_) return 0;
    int count = 0;
    const dtNavMesh& m = *mesh_;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* tile = m.getTile(i);
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

// The floors of 0.5 and 2 keep the reach useful for tiny agents: radius 0.3 and height 1 give half
// extents of (1, 2, 1).
Vector3 NavMesh::SnapExtents() const {
    const float r = std::max(settings_.agentRadius, 0.5f);
    return Vector3(2.0f * r, std::max(settings_.agentHeight, 2.0f), 2.0f * r);
}

// Resets hit before any check, so a false return leaves no stale result in it. With maxDistance 1
// and cellHeight 0.2 the box reaches 1.4 up and down, and a point found 1.3 below is then rejected
// by the distance test.
bool NavMesh::SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance) const {
    hit = NavMeshHit{};
    if (!query_ || !std::isfinite(maxDistance) || maxDistance < 0.0f) return false;
    const float p[3] = {position.x, position.y, position.z};
    // The surface's search boxes keep the heights from before it was lowered onto the floor (at most two
    // cells): reach that much further up and down, then keep only points within maxDistance.
    const float ext[3] = {maxDistance, maxDistance + 2.0f * settings_.cellHeight, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour can succeed without finding a polygon, in which case ref stays 0; the status alone is
    // not enough.
    if (dtStatusFailed(query_->findNearestPoly(p, ext, filter_.get(), &ref, nearest)) || !ref) return false;
    const Vector3 found(nearest[0], nearest[1], nearest[2]);
    const float d = Vector3::Distance(found, position);
    if (d > maxDistance) return false;
    hit.position = found;
    hit.distance = d;
    hit.hit = true;
    return true;
}

// Works in two stages: findPath gives a corridor of neighbouring polygons, then findStraightPath
// pulls a line tight through it to get the corners. The path is cleared first, so a false return
// leaves it empty.
bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) const {
    path.Clear();
    if (!query_) return false;
    const Vector3 e = SnapExtents();
    const float ext[3] = {e.x, e.y, e.z};
    const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    query_->findNearestPoly(a, ext, filter_.get(), &startRef, start);
    // The start gets no wider search, unlike the destination: a start outside the snap box means
    // no path.
    if (!startRef) return false;
    query_->findNearestPoly(b, ext, filter_.get(), &endRef, end);
    if (!endRef) {
        // A destination off the surface: aim as far as the surface goes towards it.
        const float wide[3] = {1e4f, 1e4f, 1e4f};
        query_->findNearestPoly(b, wide, filter_.get(), &endRef, end);
        if (!endRef) return false;
    }
    dtPolyRef polys[kMaxPathPolygons];
    int npolys = 0;
    const dtStatus status =
        query_->findPath(startRef, endRef, start, end, filter_.get(), polys, &npolys, kMaxPathPolygons);
    if (dtStatusFailed(status) || npolys == 0) return false;
    // A partial corridor stops short of the end polygon: aim at its nearest point instead.
    float target[3] = {end[0], end[1], end[2]};
    // Comparing the last polygon with endRef also marks as partial a corridor cut off by the limit
    // of kMaxPathPolygons.
    bool partial = (status & DT_PARTIAL_RESULT) != 0 || polys[npolys - 1] != endRef;
    if (polys[npolys - 1] != endRef) query_->closestPointOnPoly(polys[npolys - 1], end, target, nullptr);
    float straight[kMaxPathPolygons * 3];
    int ncorners = 0;
    query_->findStraightPath(start, target, polys, npolys, straight, nullptr, nullptr, &ncorners,
                             kMaxPathPolygons);
    if (ncorners == 0) return false;
    path.polygons.assign(polys, polys + npolys);
    path.corners.reserve(static_cast<size_t>(ncorners));
    for (int i = 0; i < ncorners; ++i)
        path.corners.emplace_back(straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]);
    // The end snapped within reach but not onto the requested point (it lies off the surface).
    if (!partial && Vector3::Distance(path.corners.back(), to) > std::max(e.x, e.z)) partial = true;
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

void NavMesh::DebugLines(std::vector<NavMeshDebugLine>& out) const {
    out.clear();
    if (!mesh_) return;
    const dtNavMesh& m = *mesh_;
    for (int t = 0; t < m.getMaxTiles(); ++t) {
        const dtMeshTile* tile = m.getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            // Walks the outline as vertex pairs; the modulo joins the last vertex back to the
            // first. neis holds the neighbour's index plus one, with 0 for none: polygon 2 draws
            // the edge it shares with polygon 5, and polygon 5, seeing 3 there, skips it.
            for (int j = 0; j < poly.vertCount; ++j) {
                const unsigned short nei = poly.neis[j];
                // Inner edges are shared by two polygons: draw them once, from the lower index.
                if (nei && !(nei & DT_EXT_LINK) && static_cast<int>(nei - 1) < p) continue;
                const float* va = &tile->verts[poly.verts[j] * 3];
                const float* vb = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
                // The last field is true for an edge with no neighbour, which is the border of the
                // surface.
                out.push_back({Vector3(va[0], va[1] + kDebugLift, va[2]),
                               Vector3(vb[0], vb[1] + kDebugLift, vb[2]), nei == 0});
            }
        }
    }
}

}  // namespace engine
