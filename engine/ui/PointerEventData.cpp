/*
 * Answers hover queries from the current raycast's object; a missing or destroyed hit gives false.
 */
#include "engine/ui/PointerEventData.h"

#include "engine/core/Transform.h"

namespace engine {

bool PointerEventData::IsOver(const GameObject& go) const {
    const GameObject* hit = pointerCurrentRaycast.gameObject.Get();
    return hit && hit->GetTransform().IsChildOf(go.GetTransform());
}

}  // namespace engine
