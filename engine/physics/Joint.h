#pragma once
// A joint ties the Rigidbody on its object to a connected body (or to a fixed point in the world when there
// is none): the bodies keep the anchor point in common and may only turn as the joint allows. Rag dolls are
// bodies joined by BallJoints and HingeJoints. The joint's rest pose is the bodies' pose when it first
// takes effect. It only acts while at least one of its bodies is dynamic, so an animated (kinematic) rag
// doll is not held back. With a finite break force a joint that has to pull harder breaks for good.

#include <limits>
#include <memory>

#include <LinearMath/btTransform.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

class btRigidBody;
class btTypedConstraint;

namespace engine {

class Rigidbody;

namespace detail {
class PhysicsWorld;

struct JointPhysics {
    std::unique_ptr<btTypedConstraint> constraint;
    Rigidbody* a = nullptr;  // the bodies the constraint holds
    Rigidbody* b = nullptr;
    // The joint frame in each body's transform frame (unscaled), taken when the joint first took effect.
    btTransform frameA = btTransform::getIdentity();
    btTransform frameB = btTransform::getIdentity();
    int registryIndex = -1;
    bool framesTaken = false;
    bool registered = false;
    bool dirty = false;
    bool broken = false;
};
}  // namespace detail

class Joint : public Behaviour {
public:
    ~Joint() override;

    Rigidbody* ConnectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    // The joint point in this object's local space.
    const Vector3& Anchor() const { return anchor_; }
    void SetAnchor(const Vector3& anchor);
    // The main axis in this object's local space: the hinge axis, or a ball joint's twist axis.
    const Vector3& Axis() const { return axis_; }
    void SetAxis(const Vector3& axis);
    // With auto-configuration (the default) the connected body's anchor is wherever the anchor is when the
    // joint takes effect; otherwise it is ConnectedAnchor, in the connected object's local space (or in world
    // space without a connected body).
    bool AutoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool automatic);
    const Vector3& ConnectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(const Vector3& anchor);
    // Newtons; infinity (the default) never breaks.
    float BreakForce() const { return breakForce_; }
    void SetBreakForce(float force);
    // Whether the two joined bodies still collide with each other (off by default).
    bool EnableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);
    bool IsBroken() const { return physics_.broken; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Joint();
    Joint(const Joint& other);

    // The Bullet constraint. Each frame's x axis is Axis(), its y axis SecondaryAxis() (made perpendicular),
    // given in its body's frame; b is null for a joint to the world (frameB is then in world space and
    // the constraint should hold btTypedConstraint::getFixedBody()).
    virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody* b,
                                                                const btTransform& frameA,
                                                                const btTransform& frameB) const = 0;
    virtual Vector3 SecondaryAxis() const { return Vector3::up; }
    // Call after a setting that changes the constraint.
    void SettingsChanged();

private:
    friend class detail::PhysicsWorld;

    detail::JointPhysics physics_;
    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_;
    Vector3 axis_ = Vector3::right;
    Vector3 connectedAnchor_;
    float breakForce_ = std::numeric_limits<float>::infinity();
    bool autoConfigureConnectedAnchor_ = true;
    bool enableCollision_ = false;
};

}  // namespace engine
