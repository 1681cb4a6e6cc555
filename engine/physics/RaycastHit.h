#pragma once
// What a ray or shape cast found: the point, the surface normal there, the distance travelled, the collider
// and the body it belongs to, and for triangle-mesh colliders the triangle and the barycentric coordinate
// of the point in it. A default (empty) record — what a miss leaves — has no collider, a zero point and a
// zero normal. Records are plain values: they can be stored and sent on, and the collider and body read
// as null once destroyed.

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
// Complete types: a Ref reads its target through a checked cast.
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    // Index into the mesh's triangle list (three indices per triangle) for non-convex mesh colliders;
    // -1 for every other collider.
    int triangleIndex = -1;
    // Weights of the hit triangle's three vertices at the point (zero for other colliders).
    Vector3 barycentricCoordinate;
    Ref<Collider> collider;
    // The body the collider is attached to (on its object or a parent), if any.
    Ref<Rigidbody> rigidbody;

    // The hit body's transform when the collider is attached to one, otherwise the collider's own
    // transform; null for an empty record.
    Transform* GetTransform() const;
    bool HasCollider() const { return collider.Get() != nullptr; }
};

}  // namespace engine
