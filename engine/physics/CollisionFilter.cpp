/*
 * Filters collision pairs at two levels. Bullet's broadphase asks needBroadphaseCollision about
 * whole objects, which is settled from group masks, object flags, shared bodies, joints and
 * ignored pairs. For compound shapes, Bullet then asks ChildShapesMayTouch about single children,
 * which applies the layer matrix and ignore list to the two colliders. Both levels read the same
 * settings object, which must outlive the filter.
 */
#include "engine/physics/CollisionFilter.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {
namespace {

// Bullet's child-pair callbacks are plain function pointers without a context argument, so the
// settings have to be reachable from here.
const PhysicsSettings* g_filterSettings = nullptr;

// Bullet asks this for every pair of child shapes inside compound shapes.
bool ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ca = static_cast<const Collider*>(a->getUserPointer());
    const auto* cb = static_cast<const Collider*>(b->getUserPointer());
    // A shape that carries no collider, or a call with no filter installed, lets the pair through.
    if (!ca || !cb || !g_filterSettings) return true;
    return CollisionFilter::CollidersMayTouch(*ca, *cb, *g_filterSettings);
}

}  // namespace

CollisionFilter::CollisionFilter(const PhysicsSettings& settings) : settings_(settings) {
    g_filterSettings = &settings;
    gCompoundChildShapePairCallback = &ChildShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMayTouch;
}

// Uninstalls the callbacks only if they still serve this filter's settings, so destroying an old
// filter does not disable one made later with other settings.
CollisionFilter::~CollisionFilter() {
    if (g_filterSettings == &settings_) {
        g_filterSettings = nullptr;
        gCompoundChildShapePairCallback = nullptr;
        gCompoundCompoundChildShapePairCallback = nullptr;
    }
}

bool CollisionFilter::CollidersMayTouch(const Collider& a, const Collider& b,
                                        const PhysicsSettings& settings) {
    if (!settings.LayersCollide(a.physics_.layer, b.physics_.layer)) return false;
    return settings.ignoredPairs.empty() || !settings.Ignored(a.physics_.order, b.physics_.order);
}

bool CollisionFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    // Both directions must agree; one side's mask leaving out the other's group is enough to drop
    // the pair.
    if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
        !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask))
        return false;
    const auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const int f0 = o0->getUserIndex2(), f1 = o1->getUserIndex2();
    if ((f0 | f1) & kObjectNoShape) return false;
    // With no dynamic body, the pair needs a trigger and something that moves. The flags of both
    // objects are pooled, so a moving trigger against static geometry passes, while a kinematic
    // body against a plain static collider does not.
    if (!((f0 | f1) & kObjectDynamic)) {
        constexpr int kMoving = kObjectDynamic | kObjectKinematic | kObjectController | kObjectAttached;
        if (!((f0 | f1) & kObjectTrigger) || !((f0 | f1) & kMoving)) return false;
    }
    // Bones of one skeleton (bodies joined into a rag doll) never touch each other.
    if (o0->getUserIndex() == kKindBody && o1->getUserIndex() == kKindBody && o0->getUserIndex3() >= 0 &&
        o0->getUserIndex3() == o1->getUserIndex3())
        return false;
    // The null test matters: two standalone colliders without a body would otherwise compare equal
    // and never meet.
    const Rigidbody* b0 = BodyOf(*o0);
    if (b0 && b0 == BodyOf(*o1)) return false;
    // Bodies held by a joint that keeps them apart (asked for each pair of bodies Bullet makes).
    if (!o0->checkCollideWith(o1) || !o1->checkCollideWith(o0)) return false;
    // One pair that is not ignored keeps the objects together; ChildShapesMayTouch then sorts out
    // the single children of a compound.
    return settings_.ignoredPairs.empty() || !AllPairsIgnored(*o0, *o1);
}

// The user index tells what the user pointer is: a Rigidbody for kKindBody, a Collider otherwise.
// A standalone collider can still belong to a body.
const Rigidbody* CollisionFilter::BodyOf(const btCollisionObject& o) {
    if (o.getUserIndex() == kKindBody) return static_cast<const Rigidbody*>(o.getUserPointer());
    auto* c = static_cast<const Collider*>(o.getUserPointer());
    return c ? c->physics_.body : nullptr;
}

// The colliders a Bullet object stands for: a body's solid colliders, or one standalone collider.
// `single` holds a standalone collider so the span has somewhere to point.
std::span<Collider* const> CollisionFilter::CollidersOf(const btCollisionObject& o, Collider*& single) {
    if (o.getUserIndex() == kKindBody) {
        const auto& children = static_cast<const Rigidbody*>(o.getUserPointer())->physics_.children;
        return {children.data(), children.size()};
    }
    // The span points at the caller's variable, which must outlive it; a null collider gives an
    // empty span.
    single = static_cast<Collider*>(o.getUserPointer());
    return {&single, single ? 1u : 0u};
}

// Also true when either side has no colliders, since no pair is found that may touch.
bool CollisionFilter::AllPairsIgnored(const btCollisionObject& a, const btCollisionObject& b) const {
    Collider* singleA = nullptr;
    Collider* singleB = nullptr;
    for (const Collider* ca : CollidersOf(a, singleA))
        for (const Collider* cb : CollidersOf(b, singleB))
            if (!settings_.Ignored(ca->physics_.order, cb->physics_.order)) return false;
    return true;
}

}  // namespace engine::detail
