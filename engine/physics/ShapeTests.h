#pragma once
// Internal: exact tests on a single Bullet shape at a world pose, for the rules Bullet's own queries do
// not cover: a ray never reports a collider that contains its start, a cast never reports one its shape
// overlaps at the start, and a sphere overlap must be exact rather than box-against-box.

#include <btBulletCollisionCommon.h>

namespace engine::detail {

// Whether the point lies inside or on the shape. Triangle meshes have no inside.
bool ShapeContainsPoint(const btCollisionShape& shape, const btTransform& pose, const btVector3& point);
// Whether a sphere touches or overlaps the shape.
bool ShapeOverlapsSphere(const btCollisionShape& shape, const btTransform& pose, const btVector3& center,
                         btScalar radius);
// Whether a convex shape touches or overlaps the shape.
bool ShapeOverlapsConvex(const btCollisionShape& shape, const btTransform& pose, const btConvexShape& probe,
                         const btTransform& probePose);
// The point of triangle (a, b, c) nearest to p.
btVector3 ClosestPointOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b,
                                 const btVector3& c);
// Barycentric weights of p (assumed in the triangle's plane) for the corners a, b, c.
btVector3 Barycentric(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c);

}  // namespace engine::detail
