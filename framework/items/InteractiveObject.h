#pragma once
// Something in the world the player can look at and use: a door, a switch, an item lying on the ground.
// The player's interaction ray calls the six operations with the player: when the object comes into
// view, while it stays there and when it leaves, and when the interact button is pressed, held and
// released. The base plays the four sounds as 2D sounds and fires m_InteractEvent on the press; the two
// updates do nothing. m_InteractionText is what the interaction HUD shows.

#include <string>
#include <utility>

#include "engine/core/Behaviour.h"
#include "framework/core/Player.h"
#include "framework/core/SceneEvent.h"
#include "framework/core/SoundPlayer.h"

namespace Vardex {

class InteractiveObject : public engine::Behaviour {
public:
    bool m_InteractionEnabled = true;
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
