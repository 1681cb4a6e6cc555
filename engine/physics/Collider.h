#pragma once
// The shape of an object as physics sees it. A collider on an object with no body (on itself or a parent)
// is static level geometry that follows its transform when moved; a collider under an enabled Rigidbody
// becomes part of that body's shape. A trigger collider does not block anything: it reports what enters,
// stays in and leaves it (OnTriggerEnter/Stay/Exit). Disabling the collider or deactivating its object
// takes it out of the world; queries never see it then.
//
// Concrete shapes: BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, TerrainCollider and
// CharacterController.

#include <cstdint>
#include <memory>
#include <vector>

#include <LinearMath/btTransform.h>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class Rigidbody;

enum class ColliderKind : uint8_t { Box, Sphere, Capsule, Mesh, Controller, Terrain };

namespace detail {
class PhysicsWorld;
class ContactTracker;
class CollisionFilter;
struct QueryAccess;

// Where a collider sits in the physics world; owned and kept by PhysicsWorld.
struct ColliderPhysics {
    enum class Mode : uint8_t { None, Standalone, BodyChild };

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // its own world object, when not part of a body's shape
    Rigidbody* body = nullptr;                  // the body it is attached to, while registered
    btTransform childLocal = btTransform::getIdentity();  // pose in the body's frame (BodyChild)
    Vector3 shapeScale = Vector3::one;
    uint64_t seenVersion = 0;  // transform version the world object was placed from
    uint32_t order = 0;        // creation order: sorts overlaps and contact pairs
    uint32_t stamp = 0;        // de-duplicates a collider within one query
    int stampSlot = -1;
    int layer = 0;
    int registryIndex = -1;
    Mode mode = Mode::None;
    bool registered = false;
    bool dirty = false;
    bool shapeDirty = true;
};
}  // namespace detail

class Collider : public Behaviour {
public:
    ~Collider() override;

    ColliderKind Kind() const { return kind_; }

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // The body this collider moves with: the nearest enabled Rigidbody on its object or a parent; null when
    // there is none.
    Rigidbody* AttachedRigidbody() const;
    // The world-space box around the shape at the transform's current pose.
    Bounds GetBounds() const;
    // Whether the collider is in the physics world: enabled, on an active object, with a usable shape.
    bool IsInWorld() const;

    // The shape's world pose: the transform's pose moved to the shape's centre.
    Vector3 WorldCenter() const;
    Quaternion WorldRotation() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    explicit Collider(ColliderKind kind);
    Collider(const Collider& other);

    // The Bullet shape for the object's lossy scale, in the shape's own frame (centre at the origin); null
    // when the settings describe no usable shape (the collider then stays out of the world).
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const = 0;
    // The box around the shape in the object's local space.
    virtual Bounds LocalBounds() const = 0;
    // Where the shape's centre sits in the object's local space.
    virtual Vector3 LocalCenter() const { return Vector3::zero; }
    // Whether the collider can be part of a body's solid shape. Triggers cannot; subclasses add their own
    // rules (triangle meshes and character controllers follow their transforms instead).
    virtual bool CanJoinBody() const { return !isTrigger_; }
    // Character controllers stay upright whatever their object's rotation.
    virtual bool KeepsUpright() const { return false; }
    // Call after changing a setting that changes the shape.
    void ShapeChanged();

    detail::ColliderPhysics& Physics() { return physics_; }
    const detail::ColliderPhysics& Physics() const { return physics_; }

private:
    friend class detail::PhysicsWorld;
    friend class detail::ContactTracker;
    friend class detail::CollisionFilter;
    friend struct detail::QueryAccess;

    detail::ColliderPhysics physics_;
    ColliderKind kind_;
    bool isTrigger_ = false;
};

}  // namespace engine
