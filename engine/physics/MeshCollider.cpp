/*
 * Turns a shared mesh into a Bullet collision shape, either a convex hull or the triangles
 * themselves. The setters report a change through ShapeChanged, while edits inside the mesh are
 * noticed by MeshChanged, which compares the mesh with the pointer and version that BuildShape
 * recorded.
 */
#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/core/Debug.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/TriangleMeshShape.h"

namespace engine {
namespace {
// Hulls keep a thin rounded skin outside their points; small, so hits land close to the mesh.
constexpr float kHullMargin = 0.01f;
}  // namespace

MeshCollider::MeshCollider(MeshPtr mesh, bool convex)
    : Collider(ColliderKind::Mesh), mesh_(std::move(mesh)), convex_(convex) {}

MeshCollider::MeshCollider(const MeshCollider& other)
    : Collider(other), mesh_(other.mesh_), convex_(other.convex_) {}

MeshCollider::~MeshCollider() = default;

void MeshCollider::SetSharedMesh(MeshPtr mesh) {
    if (mesh == mesh_) return;
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    ShapeChanged();
}

bool MeshCollider::GetTriangleIndices(int triangleIndex, uint32_t (&indices)[3]) const {
    // Triangle 2 has its corners at entries 6, 7 and 8 of the index list.
    if (!mesh_ || triangleIndex < 0 || triangleIndex >= mesh_->TriangleCount()) return false;
    for (int k = 0; k < 3; ++k) indices[k] = mesh_->triangles[static_cast<size_t>(3 * triangleIndex + k)];
    return true;
}

bool MeshCollider::MeshChanged() const {
    // Both tests are needed: another mesh may happen to have the same version number, and an
    // edited mesh keeps its address.
    return mesh_.get() != builtMesh_ || (mesh_ && mesh_->Version() != builtVersion_);
}

Bounds MeshCollider::LocalBounds() const {
    if (!mesh_ || mesh_->vertices.empty()) return Bounds();
    // Starts from the first vertex with zero size; starting from an empty box at the origin would
    // stretch the bounds to include the origin.
    Bounds b(mesh_->vertices[0], Vector3::zero);
    for (const Vector3& v : mesh_->vertices) b.Encapsulate(v);
    return b;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale) const {
    // Recorded before the early exits, so a mesh that yields no shape counts as seen and
    // MeshChanged stays false until it is edited or replaced.
    builtMesh_ = mesh_.get();
    builtVersion_ = mesh_ ? mesh_->Version() : 0;
    if (!mesh_ || mesh_->vertices.empty()) return nullptr;
    if (std::string why; !mesh_->IsValid(&why)) {
        Debug::LogError("MeshCollider: the mesh '" + mesh_->name + "' can't be used for collision: " + why +
                        ".");
        return nullptr;
    }

    std::vector<btVector3> points;
    points.reserve(mesh_->vertices.size());
    // The scale is baked into the points, so a shape is good for this one scale only.
    for (const Vector3& v : mesh_->vertices) points.push_back(detail::ToBt(Vector3::Scale(v, scale)));

    if (convex_) {
        // The stride is the size of a btVector3, which has a fourth, unused float after x, y and
        // z. The hull copies the points, so the local list may go away.
        auto hull = std::make_unique<btConvexHullShape>(&points[0].x(), static_cast<int>(points.size()),
                                                        static_cast<int>(sizeof(btVector3)));
        hull->optimizeConvexHull();
        hull->setMargin(kHullMargin);
        return hull;
    }
    if (mesh_->TriangleCount() == 0) return nullptr;
    std::vector<int> indices(mesh_->triangles.begin(), mesh_->triangles.end());
    // A mirroring scale turns the triangles inside out; swap two corners so their fronts stay outside.
    if (scale.x * scale.y * scale.z < 0.0f)
        for (size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
    // This shape takes over both lists instead of copying them.
    return std::make_unique<detail::TriangleMeshShape>(std::move(points), std::move(indices));
}

}  // namespace engine
