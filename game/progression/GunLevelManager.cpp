/*
 * Keeps one gun's level values in step between the component, its record in the shared file, the
 * gun and the upgrade panel. Awake loads or creates the record and Start hands the values to the
 * gun. ShowInPanel gives the panel the values together with callbacks that lead back to the
 * upgrade and unlock methods here. Paid and rewarded upgrades meet in StepLevel, which saves
 * first, then charges, then refreshes the panel and the gun. Each save rewrites the whole file
 * with only this gun's record replaced.
 */
#include "game/progression/GunLevelManager.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "engine/math/Mathf.h"
#include "game/combat/CurrencyMath.h"
#include "game/combat/GunController.h"
#include "game/combat/PlayerCurrancy.h"
#include "game/combat/RewardedAds.h"
#include "game/flow/FileHandler.h"
#include "game/flow/GunDataManager.h"
#include "game/progression/GunLevelUIManager.h"
#include "game/progression/WeopenSelectButton.h"
#include "game/progression/WeopenSelectionManager.h"

namespace {

const bool registered =
    engine::Messages::Register<&GunLevelManager::UpgradeGunLevel>("UpgradeGunLevel") &&
    engine::Messages::Register<&GunLevelManager::UpgradeGunLevelReward>("UpgradeGunLevelReward") &&
    engine::Messages::Register<&GunLevelManager::UnlockGun>("UnlockGun") &&
    engine::Messages::Register<&GunLevelManager::SetGunLevelUIDetail>("SetGunLevelUIDetail");

const std::string& GunsFile() {
    return FileHandler::GunsLevelingManagerDataFileName;
}

GunDataManager DefaultGuns() {
    GunDataManager manager;
    manager.SetupGunsLevel();
    return manager;
}

}  // namespace

bool GunLevelManager::IsGunIndex(int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < GunDataManager::kGunCount;
}

// IsNew is written as false, and that is what makes SetupGun take the stored values at the next
// load instead of the scene's settings.
GunData GunLevelManager::Record() const {
    GunData record;
    record.currentGunLevel = currentGunLevel;
    record.maxGunLevel = maxGunLevel;
    record.priceToUpgrade = priceToUpgrade;
    record.gunIndex = gunIndex;
    record.damageAmount = damageAmount;
    record.FireRateTimePerSecond = FireRateTimePerSecond;
    record.ammoCapacity = ammoCapacity;
    record.isMaxLevel = isMaxLevel;
    record.IsNew = false;
    record.IsLocked = isLocked;
    return record;
}

// Copies back everything but the gun index. The component's own index stays, so a record that
// names another gun cannot redirect later saves.
void GunLevelManager::Take(const GunData& record) {
    currentGunLevel = record.currentGunLevel;
    maxGunLevel = record.maxGunLevel;
    priceToUpgrade = record.priceToUpgrade;
    damageAmount = record.damageAmount;
    FireRateTimePerSecond = record.FireRateTimePerSecond;
    ammoCapacity = record.ammoCapacity;
    isMaxLevel = record.isMaxLevel;
    isLocked = record.IsLocked;
}

void GunLevelManager::Awake() {
    // SetupGun and SaveData both test this flag before they index the records, so a refused
    // component never reaches the file.
    indexValid_ = IsGunIndex(gunIndex);
    if (!indexValid_) {
        engine::Debug::LogError("Gun index " + std::to_string(gunIndex) + " of " + GetGameObject().Name() +
                                " is outside 0 to 7; its level is neither loaded nor saved");
        return;
    }
    SetupGun();
}

// Awake has loaded the record by now, so the gun gets the stored level and not the scene's
// settings.
void GunLevelManager::Start() {
    ApplyLevel();
}

void GunLevelManager::SetupGun() {
    if (!indexValid_) return;
    // Missing, empty, "{}" or unreadable (then set aside): the eight default records, this gun's own.
    std::optional<GunDataManager> manager = FileHandler::ReadFromJSON<GunDataManager>(GunsFile());
    if (!manager) manager = DefaultGuns();
    // A reference into the manager, so assigning to it below changes what SaveToJSON writes.
    GunData& record = manager->guns[static_cast<std::size_t>(gunIndex)];
    if (!record.IsNew) {
        if (record.gunIndex != gunIndex) {
            engine::Debug::LogWarning("The level record in place " + std::to_string(gunIndex) + " of " +
                                      GunsFile() + " names gun " + std::to_string(record.gunIndex) +
                                      "; it is taken as gun " + std::to_string(gunIndex));
        }
        // Has to run before Record() below, which would otherwise overwrite the stored level with
        // the scene's settings.
        Take(record);
        if (GunController* g = gun.Get()) g->isLocked = isLocked;
    }
    record = Record();  // a new record takes the settings; a stored one names its own place again
    FileHandler::SaveToJSON(*manager, GunsFile());
}

bool GunLevelManager::SaveData() {
    if (!indexValid_) return false;
    // The file is read again for each save because the other guns' components write their records
    // to it too; a copy kept from Awake could undo their changes.
    GunDataManager manager = FileHandler::ReadFromJSON<GunDataManager>(GunsFile()).value_or(DefaultGuns());
    manager.guns[static_cast<std::size_t>(gunIndex)] = Record();
    if (GunController* g = gun.Get()) g->isLocked = isLocked;
    return FileHandler::SaveToJSON(manager, GunsFile());
}

void GunLevelManager::ApplyLevel() const {
    // The gun gets whole damage while the component keeps the fraction for the next step: 14.4 is
    // applied as 14, and a multiplier of 1.2 then gives 17.28, applied as 17.
    if (GunController* g = gun.Get())
        g->SetGunPower(ammoCapacity, engine::Mathf::ToIntSaturated(std::trunc(damageAmount)),
                       FireRateTimePerSecond);
}

void GunLevelManager::ShowInPanel() {
    GunLevelUIManager* panel = gunLevelUIManager.Get();
    if (panel == nullptr) return;
    // The callbacks outlive this call inside the buttons, so they hold a Ref and look the
    // component up at each click, doing nothing when Get returns null.
    const engine::Ref<GunLevelManager> self(this);
    auto bound = [self](void (GunLevelManager::*operation)()) {
        return [self, operation] {
            if (GunLevelManager* level = self.Get()) (level->*operation)();
        };
    };
    panel->SetGunLevelPanel(
        gunIndex, currentGunLevel, priceToUpgrade, damageAmount, FireRateTimePerSecond,
        static_cast<float>(ammoCapacity), gunSprite, bound(&GunLevelManager::UpgradeGunLevel), isMaxLevel,
        isLocked, bound(&GunLevelManager::UnlockGun), bound(&GunLevelManager::UpgradeGunLevelReward));
}

void GunLevelManager::SetGunLevelUIDetail() {
    ShowInPanel();
}

// Raises the gun by one level. Without a price nothing is charged, which is how the rewarded
// upgrade uses it. Returns false, with the old values back in place, when the save fails.
bool GunLevelManager::StepLevel(std::optional<int32_t> price) {
    // The snapshot from which a failed save is undone.
    const GunData before = Record();
    // With the default settings, damage 20 becomes 24, 1 second between shots becomes 0.35, and a
    // magazine of 30 becomes 32.
    damageAmount *= upgradeDamageMultiplier;
    FireRateTimePerSecond *= upgradeFireRateSpeedMultiplier;
    ammoCapacity = currency::Add(ammoCapacity, upgradeAmmoMultiplier);
    currentGunLevel = currency::Add(currentGunLevel, 1);
    // From here on the member holds the next level's price, so the charge below must use the price
    // passed in by value.
    priceToUpgrade = currency::Double(priceToUpgrade);
    if (currentGunLevel == maxGunLevel) isMaxLevel = true;
    // The level must be on the disk before it is paid for; FileHandler logs why it is not.
    if (!SaveData() || !FileHandler::Flush()) {
        // The gun itself needs no undoing, since ApplyLevel runs only after a successful save.
        Take(before);
        engine::Debug::LogError("Gun " + std::to_string(gunIndex) +
                                " was not upgraded: its new level could not be saved; nothing was charged");
        ShowInPanel();
        return false;
    }
    if (onUpgradeStored != nullptr) onUpgradeStored();
    if (PlayerCurrancy* wallet = playerCurrancy.Get(); wallet != nullptr && price) {
        wallet->SubstracteMoney(*price);
        wallet->UpdateCurrancyUI();
    }
    // Comes after the charge, because the panel compares the wallet's money with the new price to
    // choose which upgrade button to show.
    ShowInPanel();
    ApplyLevel();
    return true;
}

void GunLevelManager::UpgradeGunLevel() {
    // A balance equal to the price is enough. A negative price is refused before the comparison,
    // which any balance of 0 or more would pass.
    const PlayerCurrancy* wallet = playerCurrancy.Get();
    if (isLocked || isMaxLevel || wallet == nullptr || priceToUpgrade < 0 ||
        wallet->currentPlayerMoney < priceToUpgrade)
        return;
    StepLevel(priceToUpgrade);
}

void GunLevelManager::UpgradeGunLevelReward() {
    if (!engine::Application::IsInternetReachable()) return;
    RewardedAds::Show();
    StartRoutine(UpgradeWhenGranted());
}

engine::Routine GunLevelManager::UpgradeWhenGranted() {
    co_await engine::Until{&RewardedAds::Granted};
    // Tested after the wait, not before it, because another upgrade may have brought the gun to
    // its last level in the meantime.
    if (!isMaxLevel) StepLevel(std::nullopt);
}

void GunLevelManager::UnlockGun() {
    if (!engine::Application::IsInternetReachable()) return;
    RewardedAds::Show();
    GetGameObject().SetActive(true);
    StartRoutine(UnlockWhenGranted());
}

engine::Routine GunLevelManager::UnlockWhenGranted() {
    co_await engine::Until{&RewardedAds::Granted};
    // Cleared before the panel is refreshed and the record saved, since both read this flag; the
    // panel reads it back through IsGunLocked.
    isLocked = false;
    if (GunController* g = gun.Get()) g->isLocked = false;
    // The leading :: names the class, because the member of the same name hides it inside this
    // one.
    if (::WeopenSelectionManager* selector = WeopenSelectionManager.Get())
        selector->SelectActiveGunAtIndex(gunIndex);
    ShowInPanel();
    SaveData();
    if (::WeopenSelectButton* button = WeopenSelectButton.Get()) button->ActivateWeopenUI();
}
