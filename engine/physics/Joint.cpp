/*
 * Stores a joint's settings and tells the physics world when they change. Each setter writes its
 * field and ends in SettingsChanged, which marks the joint dirty if it is registered. Setters that
 * alter the joint's geometry also clear framesTaken, so the frames no longer count as taken.
 * Enabling and disabling add the joint to the world and remove it.
 */
#include "engine/physics/Joint.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Joint::Joint() = default;

// A copy has the settings; its own constraint is made when it is enabled.
Joint::Joint(const Joint& other)
    : Behaviour(other),
      connectedBody_(other.connectedBody_),
      anchor_(other.anchor_),
      axis_(other.axis_),
      connectedAnchor_(other.connectedAnchor_),
      breakForce_(other.breakForce_),
      autoConfigureConnectedAnchor_(other.autoConfigureConnectedAnchor_),
      enableCollision_(other.enableCollision_) {}

Joint::~Joint() {
    // Covers a joint destroyed while still registered, so that the world doesn't keep a pointer to
    // a dead object.
    if (physics_.registered)
        if (auto* world = detail::PhysicsWorld::Instance()) world->RemoveJoint(*this);
}

void Joint::SettingsChanged() {
    if (physics_.registered) detail::PhysicsWorld::Get().MarkDirty(*this);
}

Rigidbody* Joint::ConnectedBody() const {
    return connectedBody_.Get();
}

void Joint::SetConnectedBody(Rigidbody* body) {
    if (body == connectedBody_.Get()) return;
    connectedBody_ = body;
    // The stored frames were measured against the former body and mean nothing for the new one.
    physics_.framesTaken = false;
    SettingsChanged();
}

void Joint::SetAnchor(const Vector3& anchor) {
    anchor_ = anchor;
    physics_.framesTaken = false;
    SettingsChanged();
}

void Joint::SetAxis(const Vector3& axis) {
    // A zero vector has no direction to build a frame from, so the former axis stays.
    if (axis.SqrMagnitude() == 0.0f) return;
    axis_ = axis;
    physics_.framesTaken = false;
    SettingsChanged();
}

void Joint::SetAutoConfigureConnectedAnchor(bool automatic) {
    autoConfigureConnectedAnchor_ = automatic;
    physics_.framesTaken = false;
    SettingsChanged();
}

void Joint::SetConnectedAnchor(const Vector3& anchor) {
    connectedAnchor_ = anchor;
    physics_.framesTaken = false;
    SettingsChanged();
}

void Joint::SetBreakForce(float force) {
    // Infinity passes and means unbreakable. NaN needs its own test because NaN < 0 is false.
    if (std::isnan(force) || force < 0.0f) return;
    breakForce_ = force;
    SettingsChanged();
}

void Joint::SetEnableCollision(bool enable) {
    if (enable == enableCollision_) return;
    enableCollision_ = enable;
    SettingsChanged();
}

void Joint::OnEnable() {
    detail::PhysicsWorld::Get().AddJoint(*this);
}

void Joint::OnDisable() {
    if (auto* world = detail::PhysicsWorld::Instance()) world->RemoveJoint(*this);
}

}  // namespace engine
