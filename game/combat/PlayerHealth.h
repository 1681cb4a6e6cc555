#pragma once
// The player's health during a level. Zombie attacks, barrels and grenades lower it; each hit vibrates,
// shakes the health bar, plays a hurt sound and flashes the hurt overlay. Below half health a recover
// button is offered (at most three times a level) that refills it after a rewarded advertisement; a shield,
// also bought with an advertisement, blocks all damage for time + 3 seconds (overlapping shields last
// until the latest of them ends). An overlay shown again while it shows stays until the latest showing
// is over. At zero health the player dies, once: the guns vanish, the view sinks
// and tilts, the picture loses its colour, and a second later the death panel replaces the in-game
// panel. Death is for good in the level: later hits, heals and deaths do nothing.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "game/combat/PendingHide.h"

namespace engine {
class Animator;
class AudioSource;
class CanvasGroup;
class PostProcessVolume;
class Slider;
}  // namespace engine

class UINavigationManager;

class PlayerHealth : public engine::Behaviour {
public:
    float health = 100.0f;
    bool isPlayerDead = false;
    engine::Ref<engine::GameObject> Equipement;
    engine::Ref<engine::GameObject> View;
    engine::Vector3 ViewDieRotation{0.0f, 0.0f, 35.0f};
    engine::Ref<engine::AudioSource> PlayerSrc;
    std::vector<engine::AudioClipPtr> HurtSounds;
    engine::AudioClipPtr DieSound;
    engine::Ref<engine::GameObject> HurtEffect;
    engine::Ref<engine::PostProcessVolume> PlayerPostVol;
    engine::Ref<engine::Slider> healthSlider;
    engine::Ref<engine::CanvasGroup> DeathPanel;
    engine::Ref<engine::CanvasGroup> GameplayUI;
    engine::Ref<engine::GameObject> healthIncreaseButton;
    engine::Ref<engine::GameObject> healthEffect;
    engine::AudioClipPtr healthEffectSound;
    engine::Ref<UINavigationManager> uINavigationManager;
    engine::Ref<engine::Animator> healthBarAnimator;
    engine::Ref<engine::GameObject> activeHealthBar;
    engine::Ref<engine::GameObject> lockedHealthBar;
    engine::Ref<engine::GameObject> shieldIcon;
    float maxHealth = 0.0f;
    int32_t maxHealthRecover = 0;
    bool cangetHearth = true;
    bool canRecover = false;

    static constexpr float kOverlaySeconds = 1.2f;
    static constexpr float kDeathPanelDelay = 1.0f;
    static constexpr float kShieldExtraSeconds = 3.0f;
    static constexpr float kDeadViewHeight = 0.32f;
    static constexpr int32_t kMostRecoverOffers = 3;

    void Start() override;
    void Update() override;

    void TakeDamage(float damage);
    void Die();
    void CheckPlayerHealth();
    void IncreaseHealth();
    void SetCantGetHurt(float time);

private:
    void ShowShield(bool shielded);
    engine::Routine ShowDeathPanel();
    engine::Routine Heal();
    engine::Routine DisablePlayerHurt(float time);
    engine::Routine EnableHurt();
    double shieldEnds_ = 0.0;  // game time at which the last running shield ends
    PendingHide hurtHide_, healHide_;
};
