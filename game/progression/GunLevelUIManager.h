#pragma once
// The one upgrade panel of the gun store: it shows one gun at a time (price, damage, seconds between
// shots, magazine size, picture, level as stars and bars) and wires its three buttons to that gun's
// GunLevelManager. Which controls show depends on the gun: a locked gun shows only the unlock mark, a gun
// at its last level only the maximum-level mark, any other gun the paid upgrade when the wallet covers
// the price and the upgrade for an advertisement when it does not.
//
// Every time a gun is shown, the run-time click listeners of all three buttons are replaced, so a tap
// always acts on the gun in view and on that gun only. Listeners bound by the scene stay.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Image;
class Text;
struct Sprite;
}  // namespace engine

class GunLevelManager;
class PlayerCurrancy;

class GunLevelUIManager : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> damageValueText;
    engine::Ref<engine::Text> fireRateValueText;
    engine::Ref<engine::Text> ammoValueText;
    engine::Ref<engine::Image> gunImage;
    engine::Ref<engine::GameObject> upgradeButtonHolder;
    engine::Ref<engine::GameObject> upgradeButtonRewardHolder;
    engine::Ref<engine::Button> upgradeButton;
    engine::Ref<engine::Button> upgradeRewardButton;
    engine::Ref<engine::GameObject> MaxLevelImg;
    engine::Ref<engine::GameObject> UnlockGunImg;
    engine::Ref<engine::Button> UnlockGunButton;
    engine::Ref<::PlayerCurrancy> PlayerCurrancy;
    // Indexed by gun index.
    std::vector<engine::Ref<GunLevelManager>> gunLevelManagers;
    // The level stars (the first 3 are used) and bars (the first 6).
    std::vector<engine::Ref<engine::GameObject>> starts;
    std::vector<engine::Ref<engine::GameObject>> bars;

    // Shows gun `index` (gunLevelManagers[index].SetGunLevelUIDetail); an index with no gun is ignored.
    void SetGunLevelDetailAtIndex(int32_t index);

    // Shows one gun's values and binds the buttons: `unlock` and `upgradeReward` always replace the run-time
    // listeners of their buttons; `upgrade` replaces those of the paid button when given, and when it is
    // empty the paid button keeps what it has.
    void SetGunLevelPanel(int32_t gunIndex, int32_t level, int32_t priceToUpgrade, float damageValue,
                          float fireRateTime, float ammoValue,
                          const std::shared_ptr<engine::Sprite>& gunSprite, const Action& upgrade,
                          bool isMaxLevel, bool isLocked, const Action& unlock, const Action& upgradeReward);

    // Levels 1 (hides every star and bar), 2, 4 and 6 (show one, two, three stars with two bars each);
    // other levels leave the marks as they are.
    void ToggleLevelUI(int32_t level);

    // The texts of the labels: "200$", "05" (rounded, at least two digits), "0.35S", "12".
    static std::string PriceText(int32_t price);
    static std::string DamageText(float damage);
    static std::string FireRateText(float seconds);
    static std::string AmmoText(float ammo);

private:
    bool IsGunLocked(int32_t gunIndex) const;
};
