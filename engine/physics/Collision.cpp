/*
 * Gives handlers bounded access to contact points and null-checked access to the other collider's
 * object.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

// Clamps to the array's capacity, not to contactCount: -1 reads entry 0, 7 reads entry 3, and
// entries past contactCount hold defaults.
const ContactPoint& Collision::GetContact(int index) const {
    if (index < 0) index = 0;
    if (index >= kMaxContacts) index = kMaxContacts - 1;
    return contacts[static_cast<size_t>(index)];
}

GameObject* Collision::GetGameObject() const {
    Collider* c = collider.Get();
    return c ? &c->GetGameObject() : nullptr;
}

Transform* Collision::GetTransform() const {
    Collider* c = collider.Get();
    return c ? &c->GetTransform() : nullptr;
}

}  // namespace engine
