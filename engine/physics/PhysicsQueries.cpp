/*
 * Answers ray, convex sweep and sphere overlap queries against the Bullet world and turns what
 * Bullet reports back into engine colliders and hit records. Each query builds a callback. Bullet
 * first asks it about a broadphase proxy, a coarse test on layer bits and flags, and then hands it
 * single hits, which are traced to a Collider and filtered exactly. Hits are held as fractions of
 * the path until Fill turns the chosen ones into points, distances and triangle data. Two vectors
 * at file scope are reused between calls, and stamps written on the colliders themselves mark
 * which ones a query has already met.
 */
#include "engine/physics/PhysicsQueries.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeTests.h"
#include "engine/physics/TriangleMeshShape.h"

namespace engine::detail {

// ---- collider access ------------------------------------------------------------------------------------

bool QueryAccess::Accepts(const Collider& c, const QueryFilter& filter) {
    // Mode None means the collider is neither an object of its own nor part of a body, so it may
    // have no shape or pose worth testing. Callers use Shape without a null check after this has
    // passed.
    if (c.physics_.mode == ColliderPhysics::Mode::None) return false;
    if (!(filter.layerMask & LayerMask::Bit(c.physics_.layer))) return false;
    return filter.hitTriggers || !c.IsTrigger();
}

// Picks the pose from the place where Bullet holds the shape, so a hit is measured against what
// Bullet tested, even if the Transform has been written since.
btTransform QueryAccess::ShapePose(const Collider& c) {
    const ColliderPhysics& p = c.physics_;
    // A body child has no world pose of its own: its pose is the Bullet body's pose times
    // childLocal, which RebuildBody expresses relative to the centre of mass.
    if (p.mode == ColliderPhysics::Mode::BodyChild && p.body && p.body->physics_.body)
        return p.body->physics_.body->getWorldTransform() * p.childLocal;
    if (p.object) return p.object->getWorldTransform();
    return ToBt(c.WorldCenter(), c.WorldRotation());
}

const btCollisionShape* QueryAccess::Shape(const Collider& c) {
    return c.physics_.shape.get();
}
// Returned by reference because the callbacks write it. A collider counts as seen when its stamp
// equals the query's own number from NextStamp, so no marks have to be cleared between queries.
uint32_t& QueryAccess::Stamp(Collider& c) {
    return c.physics_.stamp;
}
// Means something only while Stamp matches the running query. EveryRay stores an index into its
// entries or -1 for a collider to ignore; ClosestConvex stores 1 for an overlap at the start and 0
// for none.
int& QueryAccess::StampSlot(Collider& c) {
    return c.physics_.stampSlot;
}
uint32_t QueryAccess::Order(const Collider& c) {
    return c.physics_.order;
}
int QueryAccess::Layer(const Collider& c) {
    return c.physics_.layer;
}
Rigidbody* QueryAccess::Body(const Collider& c) {
    return c.physics_.body;
}
int QueryAccess::ChildCount(const Rigidbody& b) {
    return static_cast<int>(b.physics_.children.size());
}

// Resets the whole record first, so nothing from an earlier hit survives when the triangle part
// below is left out.
void QueryAccess::Fill(RaycastHit& hit, Collider& c, const btVector3& point, const btVector3& normal,
                       float distance, int triangle) {
    hit = RaycastHit{};
    hit.point = FromBt(point);
    // A zero normal is passed on as it is, since normalizing it would divide by zero.
    hit.normal = FromBt(normal.fuzzyZero() ? normal : normal.normalized());
    hit.distance = distance;
    hit.collider = &c;
    hit.rigidbody = c.physics_.body;
    // Triangle data needs a valid index and a shape that really is a triangle mesh. The shape type
    // is checked as well as the collider kind because it is what makes the cast below valid.
    if (triangle < 0 || c.Kind() != ColliderKind::Mesh || c.physics_.shape == nullptr ||
        c.physics_.shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE)
        return;
    const auto& mesh = static_cast<const TriangleMeshShape&>(*c.physics_.shape);
    btVector3 corners[3];
    if (!mesh.Triangle(triangle, corners)) return;
    const btTransform pose = ShapePose(c);
    hit.triangleIndex = triangle;
    // The corners are in the mesh's local space, so the world point is brought there through the
    // inverse pose before the weights are worked out.
    hit.barycentricCoordinate = FromBt(Barycentric(pose.invXform(point), corners[0], corners[1], corners[2]));
}

namespace {

// The child or triangle a Bullet hit names: bodies report the child of their compound shape, triangle
// meshes the triangle.
void SplitShapeInfo(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info, int& child,
                    int& triangle) {
    // At most one of the two ends up set; -1 stands for no index. With no shape info both stay -1,
    // and ColliderOf then falls back to the body's first collider.
    child = -1;
    triangle = -1;
    if (!info) return;
    if (object->getUserIndex() == kKindBody)
        child = info->m_triangleIndex;
    else
        triangle = info->m_triangleIndex;
}

// Coarse test made before any shape is touched. A body's proxy carries the layer bits of all its
// children, so a pass here says only that some child may match; Accepts decides for the single
// collider.
bool ProxyMayMatch(const btBroadphaseProxy* proxy, const QueryFilter& filter) {
    if (!(proxy->m_collisionFilterGroup & filter.layerMask)) return false;
    const int flags = static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex2();
    // Tested before the trigger rule: a body without colliders has nothing to hit, whatever the
    // filter says.
    if (flags & kObjectNoShape) return false;
    return filter.hitTriggers || !(flags & kObjectTrigger);
}

// Bullet gives some normals in the object's space and says so with the flag. Only the rotation is
// applied, because a direction must not pick up the object's position.
btVector3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorldSpace) {
    return inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
}

// Keeps the nearest accepted hit. The value returned from addSingleResult becomes Bullet's new
// limit for the ray, so returning the old fraction ignores a hit and lets the ray go on.
struct ClosestRay final : btCollisionWorld::RayResultCallback {
    ClosestRay(const btVector3& from_, const QueryFilter& filter_) : from(from_), filter(filter_) {
        // Triangles met from behind are left out, so a ray that starts behind a one-sided surface
        // passes through it.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyMayMatch(proxy, filter); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child, tri;
        SplitShapeInfo(r.m_collisionObject, r.m_localShapeInfo, child, tri);
        Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, child);
        // Refusing the hit must leave m_closestHitFraction alone; lowering it here would hide
        // accepted colliders farther along the ray.
        if (!c || !QueryAccess::Accepts(*c, filter)) return m_closestHitFraction;
        if (ShapeContainsPoint(*QueryAccess::Shape(*c), QueryAccess::ShapePose(*c), from))
            return m_closestHitFraction;
        // Needs no comparison with the earlier best, since Bullet reports hits that lie within the
        // present closest fraction.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = c;
        normal = WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        triangle = tri;
        return r.m_hitFraction;
    }
    btVector3 from;
    // Held by reference, so the filter must outlive the callback. Both are used within a single
    // query call.
    const QueryFilter& filter;
    Collider* best = nullptr;
    btVector3 normal{0, 0, 0};
    int triangle = -1;
};

// One collider's nearest hit so far. Point and distance are derived from the fraction after
// sorting.
struct RayEntry {
    Collider* collider;
    btScalar fraction;
    btVector3 normal;
    int triangle;
};

// Gathers one entry per collider. It never lowers m_closestHitFraction, which stays at 1, so
// Bullet goes on reporting hits along the full ray in no promised order.
struct EveryRay final : btCollisionWorld::RayResultCallback {
    EveryRay(const btVector3& from_, const QueryFilter& filter_, std::vector<RayEntry>& entries_,
             uint32_t stamp_)
        : from(from_), filter(filter_), entries(entries_), stamp(stamp_) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyMayMatch(proxy, filter); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child, tri;
        SplitShapeInfo(r.m_collisionObject, r.m_localShapeInfo, child, tri);
        Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, child);
        if (!c || !QueryAccess::Accepts(*c, filter)) return m_closestHitFraction;
        const btVector3 n = WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        if (QueryAccess::Stamp(*c) == stamp) {
            // Seen already (another triangle of the same mesh): keep the nearer hit.
            const int slot = QueryAccess::StampSlot(*c);
            // A slot of -1 marks a collider the ray starts inside, so its further hits are dropped
            // too. Otherwise a hit at 0.3 replaces a stored 0.5, and one at 0.7 is ignored.
            if (slot >= 0 && r.m_hitFraction < entries[static_cast<size_t>(slot)].fraction)
                entries[static_cast<size_t>(slot)] = {c, r.m_hitFraction, n, tri};
            return m_closestHitFraction;
        }
        // Stamped before the containment test, so that test runs once per collider and not once
        // for each triangle.
        QueryAccess::Stamp(*c) = stamp;
        if (ShapeContainsPoint(*QueryAccess::Shape(*c), QueryAccess::ShapePose(*c), from)) {
            QueryAccess::StampSlot(*c) = -1;
            return m_closestHitFraction;
        }
        // Taken before the push, when size() is the index the new entry is about to get.
        QueryAccess::StampSlot(*c) = static_cast<int>(entries.size());
        entries.push_back({c, r.m_hitFraction, n, tri});
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keep going: every collider on the ray counts
    }
    btVector3 from;
    const QueryFilter& filter;
    std::vector<RayEntry>& entries;
    uint32_t stamp;
};

// Keeps the nearest hit of a sweep, leaving out colliders that the probe already overlaps at its
// start pose.
struct ClosestConvex final : btCollisionWorld::ConvexResultCallback {
    ClosestConvex(const btConvexShape& probe_, const btTransform& start_, const QueryFilter& filter_,
                  uint32_t stamp_)
        : probe(probe_), start(start_), filter(filter_), stamp(stamp_) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyMayMatch(proxy, filter); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child, tri;
        SplitShapeInfo(r.m_hitCollisionObject, r.m_localShapeInfo, child, tri);
        Collider* c = PhysicsWorld::ColliderOf(r.m_hitCollisionObject, child);
        if (!c || !QueryAccess::Accepts(*c, filter)) return m_closestHitFraction;
        // A mesh may report many triangles: test its overlap at the start once per query.
        if (QueryAccess::Stamp(*c) != stamp) {
            QueryAccess::Stamp(*c) = stamp;
            QueryAccess::StampSlot(*c) =
                ShapeOverlapsConvex(*QueryAccess::Shape(*c), QueryAccess::ShapePose(*c), probe, start) ? 1
                                                                                                       : 0;
        }
        // Covers later triangles of the same mesh as well: the answer stored at the first one
        // holds for the whole query.
        if (QueryAccess::StampSlot(*c) == 1) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        best = c;
        point = r.m_hitPointLocal;  // Bullet gives sweep hit points in world space
        normal = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        triangle = tri;
        return r.m_hitFraction;
    }
    const btConvexShape& probe;
    btTransform start;
    const QueryFilter& filter;
    uint32_t stamp;
    Collider* best = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
    int triangle = -1;
};

// Collects the objects whose bounding boxes meet the tested box. Exact tests wait until the
// broadphase walk is over.
struct ObjectsInBox final : btBroadphaseAabbCallback {
    explicit ObjectsInBox(std::vector<const btCollisionObject*>& out_) : out(out_) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // True tells the broadphase to go on with the next proxy.
        return true;
    }
    std::vector<const btCollisionObject*>& out;
};

// Keeps the nearest obstacle for a character controller. It follows the world's collision
// settings, not a QueryFilter, so layer masks and ignored pairs both apply.
struct ControllerCallback final : btCollisionWorld::ConvexResultCallback {
    ControllerCallback(const CharacterController& cc, const PhysicsSettings& settings_,
                       const btVector3& direction_)
        : controller(cc), settings(settings_), direction(direction_) {
        layer = QueryAccess::Layer(cc);
        // The & 31 keeps the index within a table of 32 masks.
        mask = static_cast<int>(settings.layerCollisionMasks[layer & 31]);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!(proxy->m_collisionFilterGroup & mask)) return false;
        const int flags = static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex2();
        return !(flags & (kObjectNoShape | kObjectTrigger));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child, tri;
        SplitShapeInfo(r.m_hitCollisionObject, r.m_localShapeInfo, child, tri);
        Collider* c = PhysicsWorld::ColliderOf(r.m_hitCollisionObject, child);
        // Colliders it carries (its own object and everything below it) move with it: never obstacles.
        if (!c || c->IsTrigger() || c->GetTransform().IsChildOf(controller.GetTransform()))
            return m_closestHitFraction;
        // Repeats the layer test for the single collider, since needsCollision saw the combined
        // layers of a whole body.
        if (!settings.LayersCollide(layer, QueryAccess::Layer(*c))) return m_closestHitFraction;
        if (!settings.ignoredPairs.empty() &&
            settings.Ignored(QueryAccess::Order(controller), QueryAccess::Order(*c)))
            return m_closestHitFraction;
        const btVector3 n = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        // Surfaces the capsule slides along or moves away from do not stop it.
        if (n.dot(direction) > -1e-4f) return m_closestHitFraction;
        // Reached only by surfaces that face the motion. Moving straight down onto a floor gives a
        // dot product of -1 and counts; walking along that floor gives 0 and was turned away
        // above.
        m_closestHitFraction = r.m_hitFraction;
        result.hit = true;
        result.fraction = r.m_hitFraction;
        result.point = r.m_hitPointLocal;
        result.normal = n.normalized();
        result.collider = c;
        return r.m_hitFraction;
    }
    const CharacterController& controller;
    const PhysicsSettings& settings;
    btVector3 direction;
    int layer = 0;
    int mask = 0;
    ControllerSweep result;
};

// Scratch kept between queries (queries run on the main thread and never nest).
std::vector<RayEntry> g_rayEntries;
std::vector<const btCollisionObject*> g_candidates;

}  // namespace

// Returns whether anything was hit; a null hit skips the work of filling the record.
bool RaycastClosest(PhysicsWorld& world, const btVector3& from, const btVector3& to,
                    const QueryFilter& filter, RaycastHit* hit) {
    ClosestRay callback(from, filter);
    world.Dynamics().rayTest(from, to, callback);
    if (!callback.best) return false;
    if (hit) {
        // The fraction runs from 0 at from to 1 at to. On a ray 20 units long, a fraction of 0.25
        // gives a point and a distance 5 units from the start.
        const btScalar f = callback.m_closestHitFraction;
        QueryAccess::Fill(*hit, *callback.best, from.lerp(to, f), callback.normal, f * (to - from).length(),
                          callback.triangle);
    }
    return true;
}

int RaycastEvery(PhysicsWorld& world, const btVector3& from, const btVector3& to, const QueryFilter& filter,
                 std::vector<RaycastHit>& out) {
    out.clear();
    g_rayEntries.clear();
    EveryRay callback(from, filter, g_rayEntries, world.NextStamp());
    world.Dynamics().rayTest(from, to, callback);
    // Equal fractions are settled by creation order, so the result does not depend on the order in
    // which Bullet walked its tree.
    std::sort(g_rayEntries.begin(), g_rayEntries.end(), [](const RayEntry& a, const RayEntry& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction
                                        : QueryAccess::Order(*a.collider) < QueryAccess::Order(*b.collider);
    });
    const btScalar length = (to - from).length();
    for (const RayEntry& e : g_rayEntries) {
        out.emplace_back();
        QueryAccess::Fill(out.back(), *e.collider, from.lerp(to, e.fraction), e.normal, e.fraction * length,
                          e.triangle);
    }
    return static_cast<int>(out.size());
}

bool ConvexCastClosest(PhysicsWorld& world, const btConvexShape& shape, const btTransform& from,
                       const btTransform& to, const QueryFilter& filter, RaycastHit* hit) {
    ClosestConvex callback(shape, from, filter, world.NextStamp());
    world.Dynamics().convexSweepTest(&shape, from, to, callback);
    if (!callback.best) return false;
    if (hit) {
        // Measures how far the shape's origin travelled before contact, not the distance from the
        // start to the contact point.
        const btScalar distance =
            callback.m_closestHitFraction * (to.getOrigin() - from.getOrigin()).length();
        QueryAccess::Fill(*hit, *callback.best, callback.point, callback.normal, distance, callback.triangle);
    }
    return true;
}

int OverlapSphere(PhysicsWorld& world, const btVector3& center, btScalar radius, const QueryFilter& filter,
                  std::vector<Collider*>* out) {
    if (out) out->clear();
    g_candidates.clear();
    ObjectsInBox callback(g_candidates);
    const btVector3 extent(radius, radius, radius);
    // The box around the sphere also catches objects near its corners, which the exact shape test
    // below turns away.
    world.Dynamics().getBroadphase()->aabbTest(center - extent, center + extent, callback);
    int found = 0;
    // Returns true when the search may stop, which happens only for a match with no list to fill.
    auto consider = [&](Collider& c) {
        if (!QueryAccess::Accepts(c, filter)) return false;
        if (!ShapeOverlapsSphere(*QueryAccess::Shape(c), QueryAccess::ShapePose(c), center, radius))
            return false;
        ++found;
        if (out) out->push_back(&c);
        return !out;  // with no list, the first is enough
    };
    for (const btCollisionObject* object : g_candidates) {
        if (object->getUserIndex2() & kObjectNoShape) continue;
        if (object->getUserIndex() == kKindBody) {
            // One body may hold several colliders, each with its own layer and trigger state, so
            // they are tested one by one and can each add a result.
            const int n = QueryAccess::ChildCount(*static_cast<const Rigidbody*>(object->getUserPointer()));
            for (int i = 0; i < n; ++i)
                if (Collider* c = PhysicsWorld::ColliderOf(object, i); c && consider(*c)) return 1;
        } else if (auto* c = static_cast<Collider*>(object->getUserPointer()); c && consider(*c)) {
            return 1;
        }
    }
    if (out)
        std::sort(out->begin(), out->end(), [](const Collider* a, const Collider* b) {
            return QueryAccess::Order(*a) < QueryAccess::Order(*b);
        });
    return found;
}

ControllerSweep SweepController(PhysicsWorld& world, const CharacterController& controller,
                                const btConvexShape& shape, const btVector3& from, const btVector3& to) {
    const btVector3 motion = to - from;
    // With almost no motion the direction stays near zero, every dot product is then near zero
    // too, and the callback finds no surface that blocks.
    ControllerCallback callback(controller, world.Settings(),
                                motion.fuzzyZero() ? motion : motion.normalized());
    const btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), to);
    world.Dynamics().convexSweepTest(&shape, start, end, callback);
    return callback.result;
}

}  // namespace engine::detail
