/*
 * Answers whether a Bullet collision shape contains a point or touches a sphere or convex probe,
 * without running a simulation step. Each query dispatches on the shape type: simple shapes get
 * closed-form tests in their own frame, compounds recurse into their children, and other convex
 * shapes go to GJK. Concave shapes are tested triangle by triangle, and only for the overlap
 * queries. Touching counts as overlap, within a small tolerance. The closest-point and barycentric
 * helpers work on plain triangles and do not depend on a shape.
 */
#include "engine/physics/ShapeTests.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace engine::detail {
namespace {

// Points this close to a surface count as touching it.
constexpr btScalar kTouchTolerance = 1e-5f;

// Projects p on the line and clamps to the ends; a zero-length segment counts as the point a. For
// p (3, 4, 0) and a segment from (0, -1, 0) to (0, 1, 0), t is 2.5, clamped to 1, and the result
// is 9 + 9 = 18. It stays squared so that callers can compare without a root.
btScalar SqrDistanceToSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
    const btVector3 ab = b - a;
    const btScalar len2 = ab.length2();
    btScalar t = len2 > 0 ? (p - a).dot(ab) / len2 : 0;
    t = std::clamp<btScalar>(t, 0, 1);
    return (p - (a + ab * t)).length2();
}

// The segment at the core of a capsule, in its own frame.
void CapsuleSegment(const btCapsuleShape& capsule, btVector3& a, btVector3& b) {
    // btVector3 starts uninitialised, and only the up axis is written below. The half height
    // leaves out the round caps, which callers add through the radius.
    a.setZero();
    b.setZero();
    a[capsule.getUpAxis()] = -capsule.getHalfHeight();
    b[capsule.getUpAxis()] = capsule.getHalfHeight();
}

// Whether two convex shapes touch: GJK on their cores, then the rounded margins.
bool ConvexPairOverlaps(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                        const btTransform& poseB) {
    btGjkEpaSolver2::sResults result;
    const btVector3 guess = poseB.getOrigin() - poseA.getOrigin();
    // GJK needs a non-zero starting direction, so coinciding origins fall back to the x axis.
    // Distance() returns false when it finds no separation.
    if (!btGjkEpaSolver2::Distance(&a, poseA, &b, poseB, guess.fuzzyZero() ? btVector3(1, 0, 0) : guess,
                                   result))
        return true;  // the cores overlap
    // The distance is between cores, so both margins are added back. A sphere's core is its centre
    // and its margin is its radius: two unit spheres 1.5 apart overlap, since 1.5 <= 2.
    return result.distance <= a.getMargin() + b.getMargin() + kTouchTolerance;
}

// Visits the triangles of a concave shape near a local-space box until the test says stop.
template <class Test>
struct TriangleVisitor final : btTriangleCallback {
    explicit TriangleVisitor(Test& t) : test(t) {}
    void processTriangle(btVector3* triangle, int, int) override {
        // Bullet's callback cannot end the walk, so after a match the remaining triangles are
        // still visited but no longer tested.
        if (!found) found = test(triangle[0], triangle[1], triangle[2]);
    }
    Test& test;
    bool found = false;
};

// The box must be in the shape's own frame. It only narrows the candidates; the test decides.
template <class Test>
bool AnyTriangle(const btConcaveShape& shape, const btVector3& aabbMin, const btVector3& aabbMax, Test test) {
    TriangleVisitor<Test> visitor(test);
    shape.processAllTriangles(&visitor, aabbMin, aabbMax);
    return visitor.found;
}

}  // namespace

btVector3 ClosestPointOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b,
                                 const btVector3& c) {
    // Voronoi regions of the corners, then the edges, then the face.
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    // d1 to d6 are the offsets from the three corners to p, projected on ab and ac. If both are
    // negative or zero at a, the point lies behind that corner.
    const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    // vc is c's unscaled weight, zero or negative when p is on the outer side of ab. With a at the
    // origin, b (4, 0, 0), c (0, 4, 0) and p (1, -2, 0), d1 is 4, d3 is -12 and vc is -128, so the
    // factor is 4 / 16 and the result (1, 0, 0).
    const btScalar vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    // Edge bc is tested last; d4 - d3 and d5 - d6 measure how far p has come along it from b and
    // from c.
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const btScalar denom = va + vb + vc;
    if (denom == 0) return a;  // a degenerate triangle
    // Only the face is left, so the weights give the projection on the plane. In the same
    // triangle, p (1, 1, 5) has vb = vc = 64 and a sum of 256, giving (1, 1, 0).
    const btScalar v = vb / denom, w = vc / denom;
    return a + ab * v + ac * w;
}

// Solves for the weights of a, b and c, in that order, which sum to 1. A point off the plane gets
// the weights of its projection, and one outside the triangle gets a negative weight, as nothing
// is clamped. For a at the origin, b (4, 0, 0), c (0, 4, 0) and p (1, 1, 0) the result is (0.5,
// 0.25, 0.25).
btVector3 Barycentric(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    const btVector3 v0 = b - a, v1 = c - a, v2 = p - a;
    const btScalar d00 = v0.dot(v0), d01 = v0.dot(v1), d11 = v1.dot(v1), d20 = v2.dot(v0), d21 = v2.dot(v1);
    const btScalar denom = d00 * d11 - d01 * d01;
    // Zero area leaves no unique solution, so all the weight goes to a.
    if (denom == 0) return {1, 0, 0};
    const btScalar v = (d11 * d20 - d01 * d21) / denom;
    const btScalar w = (d00 * d21 - d01 * d20) / denom;
    return {1 - v - w, v, w};
}

bool ShapeContainsPoint(const btCollisionShape& shape, const btTransform& pose, const btVector3& point) {
    const btVector3 q = pose.invXform(point);
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
            return q.length2() <= (r + kTouchTolerance) * (r + kTouchTolerance);
        }
        case BOX_SHAPE_PROXYTYPE: {
            // Bullet stores box extents with the margin taken off, so the full size has to be
            // requested.
            const btVector3 he = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return std::fabs(q.x()) <= he.x() + kTouchTolerance &&
                   std::fabs(q.y()) <= he.y() + kTouchTolerance &&
                   std::fabs(q.z()) <= he.z() + kTouchTolerance;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            btVector3 a, b;
            CapsuleSegment(capsule, a, b);
            const btScalar r = capsule.getRadius() + kTouchTolerance;
            return SqrDistanceToSegment(q, a, b) <= r * r;
        }
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            // The point stays in world space; each child gets its own world pose by composition,
            // which also handles nested compounds.
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                if (ShapeContainsPoint(*compound.getChildShape(i), pose * compound.getChildTransform(i),
                                       point))
                    return true;
            return false;
        }
        default:
            if (shape.isConvex()) {
                btGjkEpaSolver2::sResults result;
                // The point is a sphere of radius 0; the signed distance is negative inside the
                // shape.
                return btGjkEpaSolver2::SignedDistance(point, 0, static_cast<const btConvexShape*>(&shape),
                                                       pose, result) <= kTouchTolerance;
            }
            // Triangle surfaces enclose no volume here, so they contain no point.
            return false;
    }
}

bool ShapeOverlapsSphere(const btCollisionShape& shape, const btTransform& pose, const btVector3& center,
                         btScalar radius) {
    const btVector3 q = pose.invXform(center);
    const btScalar reach = radius + kTouchTolerance;
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar r = static_cast<const btSphereShape&>(shape).getRadius() + reach;
            return q.length2() <= r * r;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 he = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            // The box point nearest to the centre. If the centre is inside, it is the centre
            // itself and the distance is 0. With half extents 1, a centre at (3, 0, 0) has nearest
            // point (1, 0, 0), so radius 2 just touches.
            const btVector3 nearest(std::clamp(q.x(), -he.x(), he.x()), std::clamp(q.y(), -he.y(), he.y()),
                                    std::clamp(q.z(), -he.z(), he.z()));
            return (q - nearest).length2() <= reach * reach;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            btVector3 a, b;
            CapsuleSegment(capsule, a, b);
            const btScalar r = capsule.getRadius() + reach;
            return SqrDistanceToSegment(q, a, b) <= r * r;
        }
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            // Passes the plain radius and not `reach`; otherwise each level would add the
            // tolerance again.
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                if (ShapeOverlapsSphere(*compound.getChildShape(i), pose * compound.getChildTransform(i),
                                        center, radius))
                    return true;
            return false;
        }
        default:
            // Only the surface counts: a sphere wholly inside a closed mesh, clear of its
            // triangles, does not overlap it.
            if (shape.isConcave()) {
                const btVector3 extent(reach, reach, reach);
                return AnyTriangle(static_cast<const btConcaveShape&>(shape), q - extent, q + extent,
                                   [&](const btVector3& a, const btVector3& b, const btVector3& c) {
                                       return (ClosestPointOnTriangle(q, a, b, c) - q).length2() <=
                                              reach * reach;
                                   });
            }
            if (shape.isConvex()) {
                // Built with the plain radius because ConvexPairOverlaps() adds the tolerance
                // itself.
                btSphereShape probe(radius);
                return ConvexPairOverlaps(probe, btTransform(btQuaternion::getIdentity(), center),
                                          static_cast<const btConvexShape&>(shape), pose);
            }
            return false;
    }
}

bool ShapeOverlapsConvex(const btCollisionShape& shape, const btTransform& pose, const btConvexShape& probe,
                         const btTransform& probePose) {
    // A sphere looks the same in every orientation, so its centre is enough and the cheaper exact
    // tests apply.
    if (probe.getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        return ShapeOverlapsSphere(shape, pose, probePose.getOrigin(),
                                   static_cast<const btSphereShape&>(probe).getRadius());
    // Bullet classes a compound as neither convex nor concave, so without this branch it would end
    // in the final false.
    if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            if (ShapeOverlapsConvex(*compound.getChildShape(i), pose * compound.getChildTransform(i), probe,
                                    probePose))
                return true;
        return false;
    }
    if (shape.isConvex())
        return ConvexPairOverlaps(probe, probePose, static_cast<const btConvexShape&>(shape), pose);
    if (shape.isConcave()) {
        // Work in the mesh's frame: the probe's box there bounds the triangles worth a look.
        const btTransform local = pose.inverse() * probePose;
        btVector3 aabbMin, aabbMax;
        probe.getAabb(local, aabbMin, aabbMax);
        return AnyTriangle(static_cast<const btConcaveShape&>(shape), aabbMin, aabbMax,
                           [&](const btVector3& a, const btVector3& b, const btVector3& c) {
                               btTriangleShape triangle(a, b, c);
                               // A new Bullet triangle has a non-zero margin, which would make the
                               // flat surface count as thicker than it is.
                               triangle.setMargin(0);
                               // The corners are already in the mesh's frame, as is the probe's
                               // pose, so the triangle needs no transform.
                               return ConvexPairOverlaps(probe, local, triangle, btTransform::getIdentity());
                           });
    }
    return false;
}

}  // namespace engine::detail
