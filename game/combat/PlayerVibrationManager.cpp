/*
 * Holds one on/off switch in a static flag, so other code can read it without an instance. The
 * buttons change the flag first, then the visible pair, then the save file; the display therefore
 * follows memory and does not wait for the file.
 */
#include "game/combat/PlayerVibrationManager.h"

#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Messages.h"
#include "game/flow/FileHandler.h"
#include "game/flow/PlayerData.h"

namespace {

const bool registered =
    engine::Messages::Register<&PlayerVibrationManager::EnableVibrateSettings>("EnableVibrateSettings") &&
    engine::Messages::Register<&PlayerVibrationManager::DisableVibrateSettings>("DisableVibrateSettings");

}  // namespace

void PlayerVibrationManager::Awake() {
    LoadVibrateSeetings();
}

void PlayerVibrationManager::LoadVibrateSeetings() {
    // A file that is there but holds no record is treated like a missing one.
    if (const std::optional<PlayerData> record =
            FileHandler::ReadFromJSON<PlayerData>(FileHandler::PlayerDataSaveFileName)) {
        isVibrate = record->isVibrateEnable;
    } else {
        // One default record supplies both the flag and the new file, so the two start out equal.
        const PlayerData fresh;
        isVibrate = fresh.isVibrateEnable;
        FileHandler::SaveToJSON(fresh, FileHandler::PlayerDataSaveFileName);
    }
    ShowState();
}

void PlayerVibrationManager::EnableVibrateSettings() {
    isVibrate = true;
    ShowState();
    engine::Handheld::Vibrate();
    Store(true);
}

void PlayerVibrationManager::DisableVibrateSettings() {
    isVibrate = false;
    ShowState();
    Store(false);
}

void PlayerVibrationManager::ShowState() const {
    if (engine::GameObject* on = vibrateOnUI.Get()) on->SetActive(isVibrate);
    if (engine::GameObject* off = vibrateOffUI.Get()) off->SetActive(!isVibrate);
}

// Rewrites a single field of the stored record, because the currency balance and the sound switch
// live in it as well.
void PlayerVibrationManager::Store(bool on) {
    FileHandler::UpdateJSON<PlayerData>(FileHandler::PlayerDataSaveFileName,
                                        [on](PlayerData& record) { record.isVibrateEnable = on; });
}
