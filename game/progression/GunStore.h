#pragma once
// The gun store view assembled in code: the wallet with its balance, reward labels and double-reward
// button, one gun per entry of the settings (a GunController with its GunLevelManager), the upgrade panel,
// the selection bar, the gun selector, and the sound and vibration switches with their on and off marks
// and a few sources for the sound switch to mute. Everything is wired as a scene would wire it and built
// under one inactive root that is activated last, so every component is created with its settings in
// place. Tests and the scripted run use it; a level builder can build the same parts from its own data.

#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class AudioSettings;
class GunController;
class GunLevelManager;
class GunLevelUIManager;
class PlayerCurrancy;
class PlayerVibrationManager;
class WeopenSelectButton;
class WeopenSelectionManager;
class WeopenSelectionUIManager;

// One gun's level settings (used only while its record is new).
struct GunStoreGun {
    int32_t currentGunLevel = 1;
    int32_t maxGunLevel = 6;
    int32_t priceToUpgrade = 100;
    float damageAmount = 10.0f;
    float FireRateTimePerSecond = 1.0f;
    int32_t ammoCapacity = 10;
    bool isLocked = false;
};

struct GunStore {
    engine::Ref<engine::GameObject> root;
    engine::Ref<PlayerCurrancy> wallet;
    engine::Ref<engine::Text> moneyLabel;
    engine::Ref<engine::Text> storeMoneyLabel;
    engine::Ref<engine::Text> rewardLabel;
    engine::Ref<engine::GameObject> doubleRewardButton;
    engine::Ref<GunLevelUIManager> panel;
    engine::Ref<WeopenSelectionManager> selector;
    engine::Ref<WeopenSelectionUIManager> bar;
    std::vector<engine::Ref<GunController>> guns;
    std::vector<engine::Ref<GunLevelManager>> levels;
    std::vector<engine::Ref<WeopenSelectButton>> buttons;
    engine::Ref<AudioSettings> sound;
    engine::Ref<PlayerVibrationManager> vibration;
    std::vector<engine::Ref<engine::AudioSource>> sources;

    // Three guns by default: gun 0 unlocked, guns 1 and 2 locked.
    static std::vector<GunStoreGun> DefaultGuns();
    static GunStore Build(const std::vector<GunStoreGun>& guns = DefaultGuns());
};
