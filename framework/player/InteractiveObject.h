#pragma once
// Something in the world the player can look at and use (a pickup, a door, a switch). The player's
// interaction tells it when the view ray comes to rest on it, stays on it and leaves it, and when the
// interact button is pressed, held and released on it. The base plays a 2D sound at raycast start and
// end and at interaction start and end, and the interaction start also fires m_InteractEvent; the two
// update calls do nothing. Derived classes (pickups ...) override the calls they need.

#include <string>

#include "engine/core/Behaviour.h"
#include "framework/core/Player.h"
#include "framework/core/SceneEvent.h"
#include "framework/core/SoundPlayer.h"

namespace Vardex {

class InteractiveObject : public engine::Behaviour {
public:
    bool m_InteractionEnabled = true;
    // Shown by the interaction HUD.
    std::string m_InteractionText;
    SoundPlayer m_RaycastStartAudio;
    SoundPlayer m_RaycastEndAudio;
    SoundPlayer m_InteractionStartAudio;
    SoundPlayer m_InteractionEndAudio;
    SceneEvent<> m_InteractEvent;

    bool InteractionEnabled() const noexcept { return m_InteractionEnabled; }
    void SetInteractionEnabled(bool enabled) noexcept { m_InteractionEnabled = enabled; }
    const std::string& InteractionText() const noexcept { return m_InteractionText; }
    void SetInteractionText(std::string text) { m_InteractionText = std::move(text); }

    virtual void OnRaycastStart(Player& player);
    virtual void OnRaycastUpdate(Player& player) {}
    virtual void OnRaycastEnd(Player& player);
    virtual void OnInteractionStart(Player& player);
    virtual void OnInteractionUpdate(Player& player) {}
    virtual void OnInteractionEnd(Player& player);
};

}  // namespace Vardex
