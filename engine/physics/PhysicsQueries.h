#pragma once
// Internal: the queries behind Physics and CharacterController, written as Bullet callbacks. Every query
// filters colliders by layer mask and trigger rule itself (Bullet's two-way group test does not fit a
// plain mask), never reports a collider its start lies inside or overlaps, and keeps its scratch storage
// between calls so a query allocates nothing once warmed up.

#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class CharacterController;
class Collider;
class Rigidbody;

namespace detail {

class PhysicsWorld;

struct QueryFilter {
    int layerMask = ~0;
    bool hitTriggers = true;
};

// What the queries need to know about colliders and bodies.
struct QueryAccess {
    static bool Accepts(const Collider& c, const QueryFilter& filter);
    // The world pose of the collider's Bullet shape, as Bullet placed it.
    static btTransform ShapePose(const Collider& c);
    static const btCollisionShape* Shape(const Collider& c);
    static uint32_t& Stamp(Collider& c);
    static int& StampSlot(Collider& c);
    static uint32_t Order(const Collider& c);
    static int Layer(const Collider& c);
    static Rigidbody* Body(const Collider& c);
    static int ChildCount(const Rigidbody& b);
    // Completes a hit record (body, triangle barycentric) for a collider hit at `point`.
    static void Fill(RaycastHit& hit, Collider& c, const btVector3& point, const btVector3& normal,
                     float distance, int triangle);
};

bool RaycastClosest(PhysicsWorld& world, const btVector3& from, const btVector3& to,
                    const QueryFilter& filter, RaycastHit* hit);
// Every collider on the ray once (its nearest hit), nearest first.
int RaycastEvery(PhysicsWorld& world, const btVector3& from, const btVector3& to, const QueryFilter& filter,
                 std::vector<RaycastHit>& out);
// Sweeps a convex shape from `from` to `to` (same rotation) and reports the nearest hit.
bool ConvexCastClosest(PhysicsWorld& world, const btConvexShape& shape, const btTransform& from,
                       const btTransform& to, const QueryFilter& filter, RaycastHit* hit);
// Colliders touching the sphere, in creation order. With `out` null it stops at the first and returns 1.
int OverlapSphere(PhysicsWorld& world, const btVector3& center, btScalar radius, const QueryFilter& filter,
                  std::vector<Collider*>* out);

// One sweep of a character controller's capsule: solid colliders only, the colliders it carries (its object
// and its children) and ignored pairs left out, and only surfaces it moves into (a surface it slides along
// or leaves is no hit).
struct ControllerSweep {
    bool hit = false;
    btScalar fraction = 1;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
    Collider* collider = nullptr;
};
ControllerSweep SweepController(PhysicsWorld& world, const CharacterController& controller,
                                const btConvexShape& shape, const btVector3& from, const btVector3& to);

}  // namespace detail
}  // namespace engine
