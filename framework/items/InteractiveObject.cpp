/*
 * Default reactions to the player's ray and interact button, each playing its own sound; none of
 * them tests m_InteractionEnabled.
 */
#include "framework/items/InteractiveObject.h"

namespace Vardex {

void InteractiveObject::OnRaycastStart(Player&) {
    m_RaycastStartAudio.Play2D(ItemSelection::Method::RandomExcludeLast, 1.0f);
}

void InteractiveObject::OnRaycastEnd(Player&) {
    m_RaycastEndAudio.Play2D(ItemSelection::Method::RandomExcludeLast, 1.0f);
}

void InteractiveObject::OnInteractionStart(Player&) {
    // The sound is started first, before the listeners of m_InteractEvent run.
    m_InteractionStartAudio.Play2D(ItemSelection::Method::RandomExcludeLast, 1.0f);
    m_InteractEvent.Invoke();
}

void InteractiveObject::OnInteractionEnd(Player&) {
    m_InteractionEndAudio.Play2D(ItemSelection::Method::RandomExcludeLast, 1.0f);
}

}  // namespace Vardex
