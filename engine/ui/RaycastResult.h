#pragma once
// One interface object under a screen point, as found by EventSystem::RaycastAll (topmost first).

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"

namespace engine {

struct RaycastResult {
    Ref<GameObject> gameObject;
    Vector2 screenPosition;
    int sortingOrder = 0;  // of the canvas
    int depth = 0;         // drawing order inside the canvas (higher is drawn later, on top)

    bool IsValid() const { return gameObject.Get() != nullptr; }
    // The object's layer (5 for interface objects); -1 once the object is gone.
    int Layer() const {
        const GameObject* go = gameObject.Get();
        return go ? go->Layer() : -1;
    }
};

}  // namespace engine
