#pragma once
// Physics queries and world settings. Queries: the nearest hit along a ray, a line, or a swept sphere or
// capsule; every hit along a ray; the colliders touching a sphere. Each takes a 32-bit layer mask and a
// trigger rule (by default the global QueriesHitTriggers, which is on). A query never reports a collider
// that contains its start point or that its shape overlaps where it starts, nor disabled colliders or
// colliders of inactive objects. Colliders are found where, and in the layer, the last physics step (or
// SyncTransforms) saw them; colliders enabled since are found at once.
//
// Settings: gravity, the layer collision matrix, collider pairs that ignore each other. They are reset at
// Engine::Shutdown.

#include <limits>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// One line of the collider outlines (see Physics::CollectDebugLines).
struct DebugLine {
    Vector3 from;
    Vector3 to;
    Color color;
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    // Every layer but "Ignore Raycast": the default mask of casts.
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // Casts asked to go on for ever stop here (10 km keeps float hit points millimetre-exact).
    static constexpr float kMaxCastDistance = 10000.0f;

    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    // Solver passes per step (default 6): more is stiffer, joints included, and slower.
    static int SolverIterations();
    static void SetSolverIterations(int iterations);

    // Nearest hit along the ray, within maxDistance. A zero or non-finite direction, or a maxDistance that
    // is not above 0, hits nothing. On a miss, hitInfo is emptied.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider on the ray, once each (its nearest hit), nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into a list the caller keeps (no allocation once it is big enough); returns the count.
    static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction,
                               std::vector<RaycastHit>& results, float maxDistance = Infinity,
                               int layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Nearest hit on the segment from start to end.
    static bool Linecast(const Vector3& start, const Vector3& end, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hitInfo,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Nearest hit of a sphere swept from origin; hitInfo.distance is how far the sphere travelled. Radius 0
    // is a ray; a negative radius hits nothing.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hitInfo,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same for a capsule whose end spheres are centred on point1 and point2.
    static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                            const Vector3& direction, RaycastHit& hitInfo, float maxDistance = Infinity,
                            int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere, each once, in creation order.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& center, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(const Vector3& center, float radius, std::vector<Collider*>& results,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Whether any collider touches the sphere.
    static bool CheckSphere(const Vector3& center, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The layer collision matrix (symmetric; every pair collides at first). Layers outside 0..31 are refused.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Two colliders that pass through each other (until either is destroyed); contacts and controller moves
    // respect it. Queries are not affected.
    static void IgnoreCollision(Collider* collider1, Collider* collider2, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* collider1, const Collider* collider2);

    // Moves colliders and kinematic bodies to where their transforms are now, for queries made before the
    // next physics step.
    static void SyncTransforms();
    // Appends the outlines of every collider in the world, for a debug view.
    static void CollectDebugLines(std::vector<DebugLine>& lines);
};

}  // namespace engine
