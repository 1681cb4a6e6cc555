/*
 * Finds a hit's transform, preferring the body's because the collider may sit on a child of the
 * body's object.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Transform* RaycastHit::GetTransform() const {
    if (Rigidbody* body = rigidbody.Get()) return &body->GetTransform();
    if (Collider* c = collider.Get()) return &c->GetTransform();
    return nullptr;
}

}  // namespace engine
