#include "engine/navigation/NavMeshBaker.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine::detail {

namespace {

// Recast objects freed by their own functions.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

constexpr unsigned short kWalkFlag = 1;  // every walkable polygon; the query filter includes it

// Walkable input triangles bucketed on a coarse xz grid, to find the floor under a point quickly.
class FloorLookup {
public:
    explicit FloorLookup(const NavMeshGeometry& g) : g_(g) {
        const Bounds b = g.GetBounds();
        min_ = b.Min();
        const Vector3 size = b.Size();
        nx_ = std::clamp(static_cast<int>(size.x / kBucket) + 1, 1, 512);
        nz_ = std::clamp(static_cast<int>(size.z / kBucket) + 1, 1, 512);
        buckets_.resize(static_cast<size_t>(nx_ * nz_));
        const std::vector<float>& v = g.Vertices();
        const std::vector<int>& idx = g.Indices();
        for (int t = 0; t < g.TriangleCount(); ++t) {
            if (g.Areas()[static_cast<size_t>(t)] != static_cast<uint8_t>(NavArea::Walkable)) continue;
            float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
            for (int k = 0; k < 3; ++k) {
                const float* p = &v[static_cast<size_t>(idx[static_cast<size_t>(3 * t + k)]) * 3];
                lo[0] = std::min(lo[0], p[0]), hi[0] = std::max(hi[0], p[0]);
                lo[1] = std::min(lo[1], p[2]), hi[1] = std::max(hi[1], p[2]);
            }
            for (int z = Cell(lo[1], min_.z, nz_); z <= Cell(hi[1], min_.z, nz_); ++z)
                for (int x = Cell(lo[0], min_.x, nx_); x <= Cell(hi[0], min_.x, nx_); ++x)
                    buckets_[static_cast<size_t>(z * nx_ + x)].push_back(t);
        }
    }

    // The highest walkable surface under (x, z) between `below` and `above`; false when there is none.
    bool Height(float x, float z, float below, float above, float& out) const {
        const std::vector<float>& v = g_.Vertices();
        const std::vector<int>& idx = g_.Indices();
        bool found = false;
        for (int t : buckets_[static_cast<size_t>(Cell(z, min_.z, nz_) * nx_ + Cell(x, min_.x, nx_))]) {
            const float* a = &v[static_cast<size_t>(idx[static_cast<size_t>(3 * t)]) * 3];
            const float* b = &v[static_cast<size_t>(idx[static_cast<size_t>(3 * t + 1)]) * 3];
            const float* c = &v[static_cast<size_t>(idx[static_cast<size_t>(3 * t + 2)]) * 3];
            float h;
            if (!HeightOnTriangle(x, z, a, b, c, h) || h < below || h > above) continue;
            if (!found || h > out) out = h;
            found = true;
        }
        return found;
    }

private:
    static constexpr float kBucket = 2.0f;
    static int Cell(float p, float origin, int n) {
        return std::clamp(static_cast<int>((p - origin) / kBucket), 0, n - 1);
    }
    // Barycentric height of the triangle's plane at (x, z), with a small tolerance at the edges so that
    // points on a shared edge find a floor.
    static bool HeightOnTriangle(float x, float z, const float* a, const float* b, const float* c, float& h) {
        const float v0x = c[0] - a[0], v0z = c[2] - a[2];
        const float v1x = b[0] - a[0], v1z = b[2] - a[2];
        const float v2x = x - a[0], v2z = z - a[2];
        const float d = v0x * v1z - v0z * v1x;
        if (std::fabs(d) < 1e-9f) return false;  // vertical or degenerate: no floor
        const float u = (v2x * v1z - v2z * v1x) / d;
        const float w = (v0x * v2z - v0z * v2x) / d;
        constexpr float kEdge = 1e-3f;
        if (u < -kEdge || w < -kEdge || u + w > 1.0f + kEdge) return false;
        h = a[1] + u * (c[1] - a[1]) + w * (b[1] - a[1]);
        return true;
    }

    const NavMeshGeometry& g_;
    Vector3 min_;
    int nx_ = 1, nz_ = 1;
    std::vector<std::vector<int>> buckets_;
};

// Recast keeps heights in whole cells and puts the surface on top of the voxel that holds the floor, up to
// one cell height above the real floor. Agents and sampled points would hover by that much, so every
// vertex of the baked tile is lowered onto the input floor beneath it (within two cells).
void SettleOnFloor(unsigned char* data, const NavMeshGeometry& geometry, float cellHeight) {
    auto* header = reinterpret_cast<dtMeshHeader*>(data);
    // The tile layout Detour reads back (dtNavMesh::addTile): header, vertices, polygons, links, detail
    // meshes, detail vertices, ...
    const int headerSize = dtAlign4(sizeof(dtMeshHeader));
    const int vertsSize = dtAlign4(static_cast<int>(sizeof(float)) * 3 * header->vertCount);
    const int polysSize = dtAlign4(static_cast<int>(sizeof(dtPoly)) * header->polyCount);
    const int linksSize = dtAlign4(static_cast<int>(sizeof(dtLink)) * header->maxLinkCount);
    const int detailMeshesSize = dtAlign4(static_cast<int>(sizeof(dtPolyDetail)) * header->detailMeshCount);
    auto* verts = reinterpret_cast<float*>(data + headerSize);
    auto* detailVerts =
        reinterpret_cast<float*>(data + headerSize + vertsSize + polysSize + linksSize + detailMeshesSize);
    const FloorLookup floor(geometry);
    auto settle = [&](float* v, int count) {
        for (int i = 0; i < count; ++i) {
            float* p = v + 3 * i;
            float h;
            if (floor.Height(p[0], p[2], p[1] - 2.0f * cellHeight - 1e-3f, p[1] + 1e-3f, h)) p[1] = h;
        }
    };
    settle(verts, header->vertCount);
    settle(detailVerts, header->detailVertCount);
}

}  // namespace

BakedTile NavMeshBaker::Bake(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s,
                             std::string& error) {
    BakedTile out;
    if (geometry.Empty()) {
        error = "there is no geometry to bake from";
        return out;
    }
    const float* verts = geometry.Vertices().data();
    const int nverts = geometry.VertexCount();
    const int ntris = geometry.TriangleCount();

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(20.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    // Room above the highest floor so its spans have head room.
    cfg.bmax[1] += s.agentHeight;
    const float spanX = (cfg.bmax[0] - cfg.bmin[0]) / cfg.cs, spanZ = (cfg.bmax[2] - cfg.bmin[2]) / cfg.cs;
    const float spanY = (cfg.bmax[1] - cfg.bmin[1]) / cfg.ch;
    if (!(spanX < kMaxGridCells && spanZ < kMaxGridCells && spanY < 65535.0f)) {
        error = "the level is too large for the cell size";
        return out;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0) {
        error = "the geometry has no horizontal extent";
        return out;
    }

    rcContext ctx(false);
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the height field";
        return out;
    }
    // Walkable triangles stay walkable only where flat enough; obstacle triangles block without being floor.
    std::vector<unsigned char> areas(geometry.Areas().begin(), geometry.Areas().end());
    for (unsigned char& a : areas) a = a ? RC_WALKABLE_AREA : RC_NULL_AREA;
    rcClearUnwalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, geometry.Indices().data(), ntris,
                               areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, geometry.Indices().data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb)) {
        error = "the triangles could not be rasterised";
        return out;
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = "out of memory for the compact height field";
        return out;
    }
    solid.reset();
    // Monotone partitioning: no distance field, several times faster than watershed, and the long thin
    // polygons it can give do not matter to path following.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) ||
        !rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "the walkable regions could not be built";
        return out;
    }
    RecastPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        error = "the region outlines could not be built";
        return out;
    }
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        error = "the polygons could not be built";
        return out;
    }
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = "the surface detail could not be built";
        return out;
    }
    if (pmesh->npolys == 0) {
        error = "no walkable surface was found";
        return out;
    }
    // Polygons come out with no flags, and a filter that needs a flag would then find nothing.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        error = "the surface data could not be built";
        out = BakedTile{};
        return out;
    }
    SettleOnFloor(out.data, geometry, cfg.ch);
    return out;
}

}  // namespace engine::detail
