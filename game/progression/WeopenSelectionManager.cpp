/*
 * Keeps one gun in hand and the stored choice in step with it. Awake reads the stored index and
 * checks it against the list; Start then puts that gun in hand and updates the bar and the panel.
 * Later choices come in through SelectActiveGunAtIndex, and both ways end in PutInHand.
 */
#include "game/progression/WeopenSelectionManager.h"

#include <optional>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "engine/physics/Collider.h"  // RaycastHit (through GunRayCast) needs it complete
#include "game/combat/GunController.h"
#include "game/combat/GunRayCast.h"
#include "game/combat/ThrowableController.h"
#include "game/flow/FileHandler.h"
#include "game/flow/PlayerData.h"
#include "game/flow/PlayerWaypointsManager.h"
#include "game/progression/GunLevelUIManager.h"
#include "game/progression/WeopenSelectionUIManager.h"

namespace {

const bool registered =
    engine::Messages::Register<&WeopenSelectionManager::SelectActiveGunAtIndex>("SelectActiveGunAtIndex");

void SetGunShown(GunController* gun, bool shown) {
    if (gun != nullptr) gun->GetGameObject().SetActive(shown);
}

}  // namespace

GunController* WeopenSelectionManager::GunAt(int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= Guns.size()) return nullptr;
    return Guns[static_cast<std::size_t>(index)].Get();
}

void WeopenSelectionManager::Awake() {
    ActiveGunIndex = 0;
    if (FileHandler::Exists(FileHandler::PlayerDataSaveFileName)) {
        if (const std::optional<PlayerData> record =
                FileHandler::ReadFromJSON<PlayerData>(FileHandler::PlayerDataSaveFileName))
            ActiveGunIndex = record->slectedWeopenIndex;
    }
    // With three guns, a stored 7 or -1 finds no gun and becomes 0. Index 0 is exempt, so an empty
    // list gives no warning.
    if (GunAt(ActiveGunIndex) == nullptr && ActiveGunIndex != 0) {
        engine::Debug::LogWarning("The stored gun " + std::to_string(ActiveGunIndex) +
                                  " is not one of the guns; gun 0 is taken");
        ActiveGunIndex = 0;
    }
    for (const auto& gun : Guns) SetGunShown(gun.Get(), true);
}

void WeopenSelectionManager::Start() {
    SelectPlayerActiveGun();
}

void WeopenSelectionManager::PutInHand(int32_t index) {
    // Hides all guns before showing one, so the previous gun needs no tracking. An index with no
    // gun leaves all hidden and passes null on to the ray, the thrower and the route.
    for (const auto& gun : Guns) SetGunShown(gun.Get(), false);
    GunController* active = GunAt(index);
    SetGunShown(active, true);
    if (GunRayCast* ray = GunRay.Get()) ray->SetActiveGun(active);
    if (::ThrowableController* thrower = ThrowableController.Get()) thrower->SetActiveGun(active);
    if (PlayerWaypointsManager* route = playerWaypointManager.Get()) route->SetActiveGun(active);
}

// PutInHand does not check the lock, which is how a stored locked gun can start in hand. For an
// unlocked gun the bar's button calls back into SelectActiveGunAtIndex, which selects and saves
// the same index again.
void WeopenSelectionManager::SelectPlayerActiveGun() {
    PutInHand(ActiveGunIndex);
    if (::WeopenSelectionUIManager* bar = WeopenSelectionUIManager.Get())
        bar->SetWeopenAtIndex(ActiveGunIndex);
    if (GunLevelUIManager* panel = gunLevelUIManager.Get()) panel->SetGunLevelDetailAtIndex(ActiveGunIndex);
}

void WeopenSelectionManager::SelectActiveGunAtIndex(int32_t index) {
    const GunController* gun = GunAt(index);
    if (gun == nullptr || gun->isLocked) return;
    PutInHand(index);
    // Changes only the chosen index and leaves the record's other fields as they are.
    FileHandler::UpdateJSON<PlayerData>(FileHandler::PlayerDataSaveFileName,
                                        [index](PlayerData& record) { record.slectedWeopenIndex = index; });
    ActiveGunIndex = index;
}

void WeopenSelectionManager::DisableWeopenAtIndex(int32_t index) {
    SetGunShown(GunAt(index), false);
}
