/*
 * Switches the marker canvas on or off after the frame's updates, from two panels and the player's
 * health.
 */
#include "game/loop/HudMarkers.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/WaypointIndicator.h"

namespace {

bool Showing(const engine::CanvasGroup* group) {
    // An active panel that has stopped blocking raycasts already counts as gone.
    return group && group->GetGameObject().ActiveInHierarchy() && group->blocksRaycasts;
}

}  // namespace

void HudMarkers::LateUpdate() {
    if (!markers_) {
        // Made by the first marker that shows.
        if (engine::GameObject* canvas = engine::GameObject::Find(WaypointIndicator::kCanvasName))
            markers_ = canvas->GetComponent<engine::Canvas>();
        if (!markers_) return;
    }
    // With no health bound the player counts as alive.
    const PlayerHealth* life = health.Get();
    const bool shown =
        Showing(gameplayPanel.Get()) && !Showing(settingsPanel.Get()) && !(life && life->isPlayerDead);
    if (markers_->Enabled() != shown) markers_->SetEnabled(shown);
}
