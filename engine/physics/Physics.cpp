/*
 * Implements the public physics calls as a thin layer over the one PhysicsWorld. Settings calls
 * write to the world's settings and then notify it where existing objects must react. Queries
 * fetch an up-to-date world from QueryWorld, check their arguments, turn them into Bullet types
 * and a QueryFilter, and leave the search to the functions in detail. Bad arguments and a missing
 * world both end as a miss or an empty result.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

using detail::PhysicsWorld;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool ValidLayer(int layer) {
    if (layer >= 0 && layer < LayerMask::kLayerCount) return true;
    Debug::LogError("Layer numbers must be between 0 and 31.");
    return false;
}

// UseGlobal is resolved here at the time of the query, so a later change of the global setting
// affects the next query. Collide and Ignore override that setting.
detail::QueryFilter Filter(int layerMask, QueryTriggerInteraction triggers) {
    detail::QueryFilter f;
    f.layerMask = layerMask;
    f.hitTriggers =
        triggers == QueryTriggerInteraction::Collide ||
        (triggers == QueryTriggerInteraction::UseGlobal && PhysicsWorld::Get().Settings().queriesHitTriggers);
    return f;
}

// The world ready for a query, or null when no collider was ever added (nothing to hit).
PhysicsWorld* QueryWorld() {
    PhysicsWorld* world = PhysicsWorld::Instance();
    if (!world) return nullptr;
    // The order matters: HasWorld is asked after Flush so that it sees the state that pending
    // changes leave behind, and the sync needs an existing world.
    world->Flush();
    if (!world->HasWorld()) return nullptr;
    world->SyncIfMoved();
    return world;
}

// Checks a cast's arguments: the unit direction and the length (infinite casts are cut short).
bool CastSpan(const Vector3& origin, const Vector3& direction, float maxDistance, btVector3& unit,
              float& length) {
    // Infinity is allowed as a distance, so only NaN and values not above 0 are refused. unit and
    // length are written only when the result is true.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || !(maxDistance > 0.0f))
        return false;
    const Vector3 d = direction.Normalized();
    // Also catches a direction too short to normalise, which comes back as zero.
    if (d.SqrMagnitude() == 0.0f) return false;
    unit = detail::ToBt(d);
    // Infinity becomes 10000, while a distance of 5 stays 5. Bullet needs a finite end point.
    length = std::min(maxDistance, Physics::kMaxCastDistance);
    return true;
}

// Collects Bullet's wireframe lines.
class LineCollector final : public btIDebugDraw {
public:
    // Keeps a reference to the caller's list, which must outlive the collector.
    explicit LineCollector(std::vector<DebugLine>& lines) : lines_(lines) {}
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        lines_.push_back(
            {detail::FromBt(from), detail::FromBt(to), Color(color.x(), color.y(), color.z(), 1.0f)});
    }
    // This and the two overrides below are pure virtual in btIDebugDraw, so they need bodies even
    // though only lines are collected.
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { mode_ = mode; }
    int getDebugMode() const override { return mode_; }

private:
    std::vector<DebugLine>& lines_;
    // Bullet reads the mode to decide what to draw; with no wireframe bit set it would send no
    // shape outlines.
    int mode_ = DBG_DrawWireframe;
};

}  // namespace

// ---- settings ---------------------------------------------------------------------------------------------

Vector3 Physics::Gravity() {
    return PhysicsWorld::Get().Settings().gravity;
}

void Physics::SetGravity(const Vector3& gravity) {
    // A NaN or infinite gravity would spread into the velocities and positions of the bodies, so
    // the former value is kept.
    if (!Finite(gravity)) return;
    PhysicsWorld::Get().Settings().gravity = gravity;
    PhysicsWorld::Get().GravityChanged();
}

bool Physics::QueriesHitTriggers() {
    return PhysicsWorld::Get().Settings().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
    PhysicsWorld::Get().Settings().queriesHitTriggers = hit;
}

int Physics::SolverIterations() {
    return PhysicsWorld::Get().Settings().solverIterations;
}

void Physics::SetSolverIterations(int iterations) {
    PhysicsWorld& world = PhysicsWorld::Get();
    // Zero and negative counts become 1. The setting is stored even when there is no dynamics
    // world yet.
    world.Settings().solverIterations = std::max(1, iterations);
    // A dynamics world that already exists has its own copy of the number, which has to be updated
    // too.
    if (world.HasWorld())
        world.Dynamics().getSolverInfo().m_numIterations = world.Settings().solverIterations;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
    auto& masks = PhysicsWorld::Get().Settings().layerCollisionMasks;
    // Both rows are changed to keep the matrix symmetric. Ignoring layers 8 and 10 clears bit 10
    // in masks[8] and bit 8 in masks[10]. With the same layer twice, both statements touch the
    // same bit, which is harmless.
    const uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
    if (ignore) {
        masks[layer1] &= ~bit2;
        masks[layer2] &= ~bit1;
    } else {
        masks[layer1] |= bit2;
        masks[layer2] |= bit1;
    }
    PhysicsWorld::Get().SettingsChanged();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // An invalid layer logs an error and reads as not ignored.
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return !PhysicsWorld::Get().Settings().LayersCollide(layer1, layer2);
}

void Physics::IgnoreCollision(Collider* collider1, Collider* collider2, bool ignore) {
    if (!collider1 || !collider2) {
        Debug::LogError("Ignore collision failed. Both colliders need to be set.");
        return;
    }
    // A collider paired with itself has no contacts to ignore.
    if (collider1 == collider2) return;
    PhysicsWorld& world = PhysicsWorld::Get();
    // The key is made from the colliders' order numbers, not their addresses.
    const uint64_t key = detail::PhysicsSettings::PairKey(detail::QueryAccess::Order(*collider1),
                                                          detail::QueryAccess::Order(*collider2));
    auto& pairs = world.Settings().ignoredPairs;
    // insert().second is true only for a new pair, and erase returns how many it removed.
    // Repeating a call with the same arguments therefore changes nothing and skips the re-filing.
    const bool changed = ignore ? pairs.insert(key).second : pairs.erase(key) > 0;
    if (!changed) return;
    // Re-file both so existing contacts end and new ones follow the rule.
    world.MarkDirty(*collider1);
    world.MarkDirty(*collider2);
}

bool Physics::GetIgnoreCollision(const Collider* collider1, const Collider* collider2) {
    // A null collider is simply not ignored; unlike IgnoreCollision, this logs no error.
    if (!collider1 || !collider2) return false;
    return PhysicsWorld::Get().Settings().Ignored(detail::QueryAccess::Order(*collider1),
                                                  detail::QueryAccess::Order(*collider2));
}

// ---- rays -------------------------------------------------------------------------------------------------

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    btVector3 unit;
    float length;
    PhysicsWorld* world = QueryWorld();
    // unit and length are unset until CastSpan succeeds, so the return must come before their
    // first use.
    if (!world || !CastSpan(origin, direction, maxDistance, unit, length)) return false;
    const btVector3 from = detail::ToBt(origin);
    // The null pointer asks for a yes or no only, without the details of the hit.
    return detail::RaycastClosest(*world, from, from + unit * length, Filter(layerMask, triggers), nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    // Emptied before any check, so that each early return leaves no stale hit from an earlier
    // call.
    hitInfo = RaycastHit{};
    btVector3 unit;
    float length;
    PhysicsWorld* world = QueryWorld();
    if (!world || !CastSpan(origin, direction, maxDistance, unit, length)) return false;
    const btVector3 from = detail::ToBt(origin);
    return detail::RaycastClosest(*world, from, from + unit * length, Filter(layerMask, triggers), &hitInfo);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hitInfo, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    RaycastNonAlloc(origin, direction, hits, maxDistance, layerMask, triggers);
    return hits;
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction,
                             std::vector<RaycastHit>& results, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
    // Clearing keeps the list's capacity, which lets a caller reuse it without new allocations.
    results.clear();
    btVector3 unit;
    float length;
    PhysicsWorld* world = QueryWorld();
    if (!world || !CastSpan(origin, direction, maxDistance, unit, length)) return 0;
    const btVector3 from = detail::ToBt(origin);
    return detail::RaycastEvery(*world, from, from + unit * length, Filter(layerMask, triggers), results);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask,
                       QueryTriggerInteraction triggers) {
    // The direction needn't be unit length, since CastSpan normalises it; the distance carries the
    // length. From (0, 0, 0) to (0, 0, 5) this is a ray along z of length 5. Equal points give
    // length 0, which hits nothing.
    return Raycast(start, end - start, Vector3::Distance(start, end), layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hitInfo, int layerMask,
                       QueryTriggerInteraction triggers) {
    return Raycast(start, end - start, hitInfo, Vector3::Distance(start, end), layerMask, triggers);
}

// ---- casts ------------------------------------------------------------------------------------------------

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hitInfo,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    hitInfo = RaycastHit{};
    if (std::isnan(radius) || radius < 0.0f) return false;
    // A sphere of radius 0 is a point, so the sweep is the same as a ray.
    if (radius == 0.0f) return Raycast(origin, direction, hitInfo, maxDistance, layerMask, triggers);
    btVector3 unit;
    float length;
    PhysicsWorld* world = QueryWorld();
    // The first radius test lets infinity through, so it is refused here before a shape is made
    // from it.
    if (!world || !std::isfinite(radius) || !CastSpan(origin, direction, maxDistance, unit, length))
        return false;
    const btSphereShape sphere(radius);
    // The rotation is the identity at both ends, as turning a sphere makes no difference.
    const btTransform from(btQuaternion::getIdentity(), detail::ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), from.getOrigin() + unit * length);
    return detail::ConvexCastClosest(*world, sphere, from, to, Filter(layerMask, triggers), &hitInfo);
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit& hitInfo, float maxDistance, int layerMask,
                          QueryTriggerInteraction triggers) {
    hitInfo = RaycastHit{};
    if (!Finite(point1) || !Finite(point2) || std::isnan(radius) || radius < 0.0f || !std::isfinite(radius))
        return false;
    const Vector3 axis = point2 - point1;
    // The distance between the end spheres' centres. Bullet's capsule height is also measured this
    // way, without the caps: points 2 apart with radius 0.5 give height 2 and a full length of 3.
    const float spine = axis.Magnitude();
    // Equal points leave no axis to turn the capsule onto, and the shape is just a sphere.
    if (spine == 0.0f)
        return SphereCast(point1, radius, direction, hitInfo, maxDistance, layerMask, triggers);
    btVector3 unit;
    float length;
    PhysicsWorld* world = QueryWorld();
    if (!world || radius == 0.0f || !CastSpan(point1, direction, maxDistance, unit, length)) return false;
    // Bullet's capsule runs along its y axis: turn y onto the spine.
    const btCapsuleShape capsule(radius, spine);
    // A Bullet capsule is centred on its own origin, so it is placed midway between the two
    // points. For (0, 0, 0) and (0, 2, 0) that is (0, 1, 0), with no rotation.
    const btTransform from(detail::ToBt(Quaternion::FromToRotation(Vector3::up, axis)),
                           detail::ToBt((point1 + point2) * 0.5f));
    // Copying the start keeps the rotation, so the capsule slides without turning.
    btTransform to = from;
    to.setOrigin(from.getOrigin() + unit * length);
    return detail::ConvexCastClosest(*world, capsule, from, to, Filter(layerMask, triggers), &hitInfo);
}

// ---- overlaps ---------------------------------------------------------------------------------------------

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    OverlapSphereNonAlloc(center, radius, found, layerMask, triggers);
    return found;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::vector<Collider*>& results,
                                   int layerMask, QueryTriggerInteraction triggers) {
    // Cleared before the checks, so a refused call returns 0 with an empty list.
    results.clear();
    PhysicsWorld* world = QueryWorld();
    // Unlike in the casts, a radius of 0 is passed on and tests a single point.
    if (!world || !Finite(center) || std::isnan(radius) || radius < 0.0f || !std::isfinite(radius)) return 0;
    return detail::OverlapSphere(*world, detail::ToBt(center), radius, Filter(layerMask, triggers), &results);
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    PhysicsWorld* world = QueryWorld();
    if (!world || !Finite(center) || std::isnan(radius) || radius < 0.0f || !std::isfinite(radius))
        return false;
    // Without a list to fill, only the returned count matters.
    return detail::OverlapSphere(*world, detail::ToBt(center), radius, Filter(layerMask, triggers), nullptr) >
           0;
}

// ---- helpers ----------------------------------------------------------------------------------------------

void Physics::SyncTransforms() {
    // Without a world there is nothing to move, so none is asked for.
    if (PhysicsWorld* world = PhysicsWorld::Instance()) world->SyncTransforms();
}

void Physics::CollectDebugLines(std::vector<DebugLine>& lines) {
    PhysicsWorld* world = QueryWorld();
    if (!world) return;
    // Lines are appended to whatever the list already holds; the caller clears it between frames
    // if needed.
    LineCollector collector(lines);
    btDiscreteDynamicsWorld& dynamics = world->Dynamics();
    btIDebugDraw* previous = dynamics.getDebugDrawer();
    dynamics.setDebugDrawer(&collector);
    dynamics.debugDrawWorld();
    // The collector is a local object, so the former drawer must be put back before returning, or
    // the world would keep a dangling pointer.
    dynamics.setDebugDrawer(previous);
}

}  // namespace engine
