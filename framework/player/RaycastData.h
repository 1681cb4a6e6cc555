#pragma once
// What the player's view rests on (the player's RaycastData value): the collider, the interactive object
// found on it (or nothing) and whether it can be used now. Both are held as Refs: a pickup that destroyed
// itself reads as gone, never as a dangling pointer.

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "framework/items/InteractiveObject.h"

namespace Vardex {

class RaycastData {
public:
    RaycastData(engine::Collider* collider, InteractiveObject* interactiveObject)
        : m_Collider(collider),
          m_InteractiveObject(interactiveObject),
          m_IsInteractive(interactiveObject && interactiveObject->InteractionEnabled()) {}

    engine::Collider* Collider() const { return m_Collider.Get(); }
    Vardex::InteractiveObject* InteractiveObject() const { return m_InteractiveObject.Get(); }
    // The object existed and allowed interaction when the view came to rest on it, and still exists.
    bool IsInteractive() const { return m_IsInteractive && m_InteractiveObject.Get(); }

private:
    engine::Ref<engine::Collider> m_Collider;
    engine::Ref<Vardex::InteractiveObject> m_InteractiveObject;
    bool m_IsInteractive;
};

}  // namespace Vardex
