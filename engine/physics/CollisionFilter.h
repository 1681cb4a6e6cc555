#pragma once
// Internal: decides which pairs of Bullet objects are worth a contact test. Two objects touch only when
// their layers collide in the layer matrix, they are not parts of one body or of two bodies a joint keeps
// apart, not every collider pair between them is ignored, and at least one is a dynamic body — or one is a
// trigger and the other moves (a body, a collider attached to one, or a character controller), so triggers
// hear about what passes through them. Static and kinematic things never test against each other. The same
// layer and ignore rules apply to the single colliders inside a body's compound shape.

#include <span>

#include <btBulletCollisionCommon.h>

namespace engine {
class Collider;
class Rigidbody;
namespace detail {

struct PhysicsSettings;

class CollisionFilter final : public btOverlapFilterCallback {
public:
    explicit CollisionFilter(const PhysicsSettings& settings);
    ~CollisionFilter() override;

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

    // Layers and ignored pairs between two single colliders.
    static bool CollidersMayTouch(const Collider& a, const Collider& b, const PhysicsSettings& settings);

private:
    static const Rigidbody* BodyOf(const btCollisionObject& o);
    static std::span<Collider* const> CollidersOf(const btCollisionObject& o, Collider*& single);
    bool AllPairsIgnored(const btCollisionObject& a, const btCollisionObject& b) const;
    const PhysicsSettings& settings_;
};

}  // namespace detail
}  // namespace engine
