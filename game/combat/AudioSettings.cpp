/*
 * Applies one on/off choice to the scene's sound and stores it. Awake reads the stored choice, or
 * writes a first record, and then goes through EnableSound or DisableSound. Both end in SetSound,
 * which updates the flag, the two indicator objects, the listed sources and the saved record
 * together.
 */
#include "game/combat/AudioSettings.h"

#include <optional>

#include "engine/core/Lifetime.h"
#include "engine/core/Messages.h"
#include "game/flow/FileHandler.h"
#include "game/flow/PlayerData.h"

namespace {

// Runs during static initialization and makes the three methods callable by name. The chain stops
// at the first Register that returns false.
const bool registered =
    engine::Messages::Register<&AudioSettings::EnableSound>("EnableSound") &&
    engine::Messages::Register<&AudioSettings::DisableSound>("DisableSound") &&
    engine::Messages::Register<&AudioSettings::SetAllAudioSourceInTheScene>("SetAllAudioSourceInTheScene");

}  // namespace

void AudioSettings::Awake() {
    // A file that is there but holds no record is treated like a missing one.
    if (const std::optional<PlayerData> record =
            FileHandler::ReadFromJSON<PlayerData>(FileHandler::PlayerDataSaveFileName)) {
        isSoundEnable = record->isSoundEnable;
        // The return keeps the EnableSound call at the end from switching the sound back on.
        if (!isSoundEnable) {
            DisableSound();
            return;
        }
    } else {
        PlayerData fresh;
        fresh.isSoundEnable = isSoundEnable;
        FileHandler::SaveToJSON(fresh, FileHandler::PlayerDataSaveFileName);
    }
    EnableSound();
}

void AudioSettings::EnableSound() {
    SetSound(true);
}

void AudioSettings::DisableSound() {
    SetSound(false);
}

void AudioSettings::SetSound(bool on) {
    isSoundEnable = on;
    if (engine::GameObject* shown = audioEnableUI.Get()) shown->SetActive(on);
    if (engine::GameObject* shown = audioDisableUI.Get()) shown->SetActive(!on);
    for (const auto& source : sceneAudioSrcs)
        if (engine::AudioSource* s = source.Get()) s->mute = !on;
    // The callback changes just the sound flag and leaves the record's other fields as they are.
    FileHandler::UpdateJSON<PlayerData>(FileHandler::PlayerDataSaveFileName,
                                        [on](PlayerData& record) { record.isSoundEnable = on; });
}

void AudioSettings::SetAllAudioSourceInTheScene() {
    sceneAudioSrcs.clear();
    for (engine::AudioSource* source : engine::FindObjectsByType<engine::AudioSource>())
        sceneAudioSrcs.emplace_back(source);
}

// The factor is set as the pitch itself, not multiplied in, so repeated calls don't add up.
void AudioSettings::SlowMotionAudio(float slowFactor) {
    for (const auto& source : sceneAudioSrcs)
        if (engine::AudioSource* s = source.Get()) s->SetPitch(slowFactor);
}
