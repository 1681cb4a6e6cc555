#pragma once
// The record a contact call receives (Component::OnCollisionEnter/Stay/Exit): the other collider and its
// body, the relative velocity, and up to four contact points. Each side of a contact gets its own record,
// written from its own point of view.

#include <array>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vector3 point;
    // Points away from the other collider, into this one's side of the contact.
    Vector3 normal;
    // Distance between the surfaces at the point; negative while they overlap.
    float separation = 0.0f;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    static constexpr int kMaxContacts = 4;

    // The other collider and the body it is attached to (null when it has none).
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    // The other side's velocity minus this side's, both taken before the step that made the contact, so an
    // impact reads its full speed even though the solver has already stopped it.
    Vector3 relativeVelocity;
    // The total impulse the solver applied to this side during the step.
    Vector3 impulse;
    int contactCount = 0;
    std::array<ContactPoint, kMaxContacts> contacts{};

    const ContactPoint& GetContact(int index) const;
    // The other collider's object and transform; null once it is destroyed.
    GameObject* GetGameObject() const;
    Transform* GetTransform() const;
};

}  // namespace engine
