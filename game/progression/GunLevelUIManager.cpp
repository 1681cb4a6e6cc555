/*
 * Fills the one upgrade panel that all guns share. A request by index goes to that gun's manager,
 * which calls back into SetGunLevelPanel with its values and actions. That method writes the
 * labels and picture, sets the level marks, rebinds the buttons to the gun and then picks one of
 * three states: locked, at the last level, or upgradable. Missing widgets are skipped, so a panel
 * may leave some of them out.
 */
#include "game/progression/GunLevelUIManager.h"

#include <array>
#include <utility>

#include "engine/core/Messages.h"
#include "engine/math/TextFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/PlayerCurrancy.h"
#include "game/progression/GunLevelManager.h"

namespace {

const bool registered =
    engine::Messages::Register<&GunLevelUIManager::SetGunLevelDetailAtIndex>("SetGunLevelDetailAtIndex");

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

void SetLabel(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.Get()) t->SetText(std::move(text));
}

// The old listeners go first, because the panel is refilled for each gun and after each upgrade;
// otherwise one click would also run the actions bound earlier. An empty action leaves the button
// with no listener.
void Rebind(const engine::Ref<engine::Button>& button, const GunLevelUIManager::Action& action) {
    engine::Button* b = button.Get();
    if (b == nullptr) return;
    b->onClick.RemoveAllListeners();
    if (action) b->onClick.AddListener(action);
}

// The marks of the levels, in the order they are touched: star 0, bar 0, bar 1, star 1, bar 2, ...
struct Mark {
    // Chooses the list that the index refers to: starts when true, bars when false.
    bool star;
    std::size_t index;
};
constexpr std::array<Mark, 9> kMarks{{{true, 0},
                                      {false, 0},
                                      {false, 1},
                                      {true, 1},
                                      {false, 2},
                                      {false, 3},
                                      {true, 2},
                                      {false, 4},
                                      {false, 5}}};

}  // namespace

// An index outside the list, or an empty place in it, leaves the panel as it is.
void GunLevelUIManager::SetGunLevelDetailAtIndex(int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= gunLevelManagers.size()) return;
    if (GunLevelManager* gun = gunLevelManagers[static_cast<std::size_t>(index)].Get())
        gun->SetGunLevelUIDetail();
}

std::string GunLevelUIManager::PriceText(int32_t price) {
    return engine::FormatInt(price) + "$";
}

std::string GunLevelUIManager::DamageText(float damage) {
    return engine::FormatPadded(damage, 2);
}

// Two decimals and the unit, so 0.35 reads "0.35S".
std::string GunLevelUIManager::FireRateText(float seconds) {
    return engine::FormatFixed(seconds, 2) + "S";
}

std::string GunLevelUIManager::AmmoText(float ammo) {
    return engine::FormatShortest(ammo);
}

// An index outside the list or an empty place counts as not locked.
bool GunLevelUIManager::IsGunLocked(int32_t gunIndex) const {
    if (gunIndex < 0 || static_cast<std::size_t>(gunIndex) >= gunLevelManagers.size()) return false;
    const GunLevelManager* gun = gunLevelManagers[static_cast<std::size_t>(gunIndex)].Get();
    return gun != nullptr && gun->isLocked;
}

void GunLevelUIManager::SetGunLevelPanel(int32_t gunIndex, int32_t level, int32_t priceToUpgrade,
                                         float damageValue, float fireRateTime, float ammoValue,
                                         const std::shared_ptr<engine::Sprite>& gunSprite,
                                         const Action& upgrade, bool isMaxLevel, bool isLocked,
                                         const Action& unlock, const Action& upgradeReward) {
    if (engine::Button* button = upgradeButton.Get()) button->GetGameObject().SetActive(true);
    SetActive(MaxLevelImg, false);
    SetLabel(priceText, PriceText(priceToUpgrade));
    SetLabel(damageValueText, DamageText(damageValue));
    SetLabel(fireRateValueText, FireRateText(fireRateTime));
    SetLabel(ammoValueText, AmmoText(ammoValue));
    if (engine::Image* image = gunImage.Get()) {
        image->sprite = gunSprite;
        image->SetNativeSize();
    }
    ToggleLevelUI(level);
    Rebind(UnlockGunButton, unlock);
    Rebind(upgradeRewardButton, upgradeReward);
    // Unlike the two bindings above, an empty action here keeps the listeners the button already
    // has.
    if (upgrade) Rebind(upgradeButton, upgrade);

    // The lock is read from the listed manager and is tested first, so a locked gun offers the
    // unlock even when it is at its last level.
    if (IsGunLocked(gunIndex)) {
        SetActive(UnlockGunImg, true);
        SetActive(upgradeButtonHolder, false);
        SetActive(upgradeButtonRewardHolder, false);
        SetActive(MaxLevelImg, false);
    } else if (isMaxLevel && !isLocked) {
        SetActive(upgradeButtonHolder, false);
        SetActive(upgradeButtonRewardHolder, false);
        SetActive(UnlockGunImg, false);
        SetActive(MaxLevelImg, true);
    } else {
        SetActive(MaxLevelImg, false);
        const ::PlayerCurrancy* wallet = PlayerCurrancy.Get();
        // Exactly one of the two holders shows: with a price of 100, a balance of 100 brings up
        // the paid button and 99 the rewarded one. Without a wallet it is the rewarded one.
        const bool canPay = wallet != nullptr && wallet->currentPlayerMoney >= priceToUpgrade;
        SetActive(upgradeButtonHolder, canPay);
        SetActive(upgradeButtonRewardHolder, !canPay);
        SetActive(UnlockGunImg, false);
    }
}

// Levels 2, 4 and 6 show the first 3, 6 and 9 marks, so level 4 lights stars 0 and 1 and bars 0 to
// 3. Level 1 hides all nine. Any other level returns early and leaves the marks as they stand.
void GunLevelUIManager::ToggleLevelUI(int32_t level) {
    bool show = true;
    std::size_t count = 0;
    switch (level) {
        case 1:
            show = false, count = 9;
            break;
        case 2:
            count = 3;
            break;
        case 4:
            count = 6;
            break;
        case 6:
            count = 9;
            break;
        default:
            return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const auto& marks = kMarks[i].star ? starts : bars;
        // A panel with fewer stars or bars than the table names just skips the missing ones.
        if (kMarks[i].index < marks.size()) SetActive(marks[kMarks[i].index], show);
    }
}
