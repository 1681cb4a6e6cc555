/*
 * Hits, heals and shields meet in the health value and three flags that gate one another.
 * TakeDamage lowers health and hands over to Die, Update looks for a chance to offer recovery, and
 * the two button methods start routines that wait for the advertisement placement before they act.
 * isPlayerDead shuts out hits and heals, cangetHearth blocks hits during a shield, and canRecover
 * holds back new offers while one is open. Start must run before the first check, since it takes
 * the starting health as the maximum.
 */
#include "game/combat/PlayerHealth.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Messages.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "game/combat/PlayerVibrationManager.h"
#include "game/combat/RewardedAds.h"
#include "game/flow/UINavigationManager.h"

namespace {
// The recover and shield buttons call these by name.
const bool registered[] = {
    engine::Messages::Register<&PlayerHealth::IncreaseHealth>("IncreaseHealth"),
    engine::Messages::Register<&PlayerHealth::SetCantGetHurt>("SetCantGetHurt"),
};

// Both movements start together, so the view has dropped after 0.2 seconds and goes on tilting for
// another 0.2.
constexpr float kViewSinkSeconds = 0.2f;
constexpr float kViewTiltSeconds = 0.4f;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

// Asks only whether a placement is registered, not whether a reward was granted. Heal and shield
// both wait on this.
bool RewardedPlacementExists() {
    return RewardedAds::Placement() != nullptr;
}
}  // namespace

void PlayerHealth::Start() {
    maxHealth = health;
}

void PlayerHealth::Update() {
    // While an offer is open the check is skipped. Otherwise each frame spent below half health
    // would count as a new offer, and three frames would use them all up.
    if (!canRecover) CheckPlayerHealth();
}

void PlayerHealth::CheckPlayerHealth() {
    if (maxHealthRecover >= kMostRecoverOffers) return;
    // With a maximum of 100, a health of exactly 50 brings no offer, but 49 does.
    if (health < maxHealth * 0.5f) {
        canRecover = true;
        SetActive(healthIncreaseButton, true);
        ++maxHealthRecover;
    } else if (engine::GameObject* button = healthIncreaseButton.Get(); button && button->ActiveSelf()) {
        // Reached only when no offer is open, for example when the scene starts with the button
        // visible.
        button->SetActive(false);
    }
}

void PlayerHealth::TakeDamage(float damage) {
    if (isPlayerDead || !cangetHearth) return;
    if (PlayerVibrationManager::isVibrate) engine::Handheld::Vibrate();
    if (engine::Animator* bar = healthBarAnimator.Get()) bar->SetTrigger("hit");
    health -= damage;
    if (engine::Slider* slider = healthSlider.Get()) slider->SetValue(health);
    engine::AudioSource* source = PlayerSrc.Get();
    // The empty test comes first because an empty list has no index to draw.
    if (source && !HurtSounds.empty())
        source->PlayOneShot(HurtSounds[engine::Random::Range(0, static_cast<int>(HurtSounds.size()))]);
    hurtHide_.Show(*this, HurtEffect, kOverlaySeconds);
    // Exactly zero is fatal: 20 health less 20 damage ends here. The death sound and the colour
    // grading belong to this branch, so a direct call to Die brings neither.
    if (health <= 0.0f) {
        Die();
        SetActive(HurtEffect, true);
        if (source && DieSound) source->PlayOneShot(DieSound);
        if (engine::PostProcessVolume* volume = PlayerPostVol.Get(); volume && volume->Profile())
            if (auto* grading = volume->Profile()->GetSetting<engine::ColorGrading>())
                grading->enabled = true;
    }
}

void PlayerHealth::Die() {
    if (isPlayerDead) return;
    if (PlayerVibrationManager::isVibrate) engine::Handheld::Vibrate();
    isPlayerDead = true;
    SetActive(Equipement, false);
    if (engine::GameObject* view = View.Get()) {
        engine::Tweens::LocalMoveYTo(&view->GetTransform(), kDeadViewHeight, kViewSinkSeconds);
        engine::Tweens::LocalRotateTo(&view->GetTransform(), ViewDieRotation, kViewTiltSeconds);
    }
    StartRoutine(ShowDeathPanel(), "ShowDeathPanel");
}

engine::Routine PlayerHealth::ShowDeathPanel() {
    co_await engine::Seconds{kDeathPanelDelay};
    if (UINavigationManager* panels = uINavigationManager.Get()) {
        panels->HidePanel(GameplayUI.Get());
        panels->ShowPanel(DeathPanel.Get());
    }
}

void PlayerHealth::IncreaseHealth() {
    if (isPlayerDead || !engine::Application::IsInternetReachable()) return;
    RewardedAds::Show();
    StartRoutine(Heal(), "Heal");
}

engine::Routine PlayerHealth::Heal() {
    co_await engine::Until{&RewardedPlacementExists};
    // The player may have died during the wait; without this second check a dead player would get
    // full health back.
    if (isPlayerDead) co_return;
    health = maxHealth;
    if (engine::Slider* slider = healthSlider.Get()) slider->SetValue(health);
    if (engine::AudioSource* source = PlayerSrc.Get(); source && healthEffectSound)
        source->PlayOneShot(healthEffectSound);
    healHide_.Show(*this, healthEffect, kOverlaySeconds);
    SetActive(healthIncreaseButton, false);
    // Lets Update look for the next offer, which needs another fall below half health.
    canRecover = false;
}

void PlayerHealth::SetCantGetHurt(float time) {
    if (!engine::Application::IsInternetReachable()) return;
    RewardedAds::Show();
    StartRoutine(DisablePlayerHurt(time), "DisablePlayerHurt");
}

void PlayerHealth::ShowShield(bool shielded) {
    // activeHealthBar decides for the whole display: without it the locked bar and the icon are
    // left alone too.
    if (!activeHealthBar) return;
    SetActive(activeHealthBar, !shielded);
    SetActive(lockedHealthBar, shielded);
    SetActive(shieldIcon, shielded);
}

engine::Routine PlayerHealth::DisablePlayerHurt(float time) {
    co_await engine::Until{&RewardedPlacementExists};
    // Worked out after the wait, so waiting costs no shield time: 10 seconds starting at game time
    // 50 end at 63.
    const double ends = engine::Time::GameTimeAsDouble() + time + kShieldExtraSeconds;
    // Must be read before cangetHearth is cleared below; read afterwards it would be true every
    // time, and EnableHurt would not be started.
    const bool running = !cangetHearth;
    if (ends > shieldEnds_) shieldEnds_ = ends;
    cangetHearth = false;
    ShowShield(true);
    // One expiry for all shields: a running shield's end routine already waits for the latest end.
    if (!running) StartRoutine(EnableHurt(), "EnableHurt");
}

engine::Routine PlayerHealth::EnableHurt() {
    // Looped because the end can move during the wait: with an end at 63, another 10-second shield
    // at 60 moves it to 73, and the routine waits again.
    while (engine::Time::GameTimeAsDouble() < shieldEnds_)
        co_await engine::Seconds{static_cast<float>(shieldEnds_ - engine::Time::GameTimeAsDouble())};
    cangetHearth = true;
    ShowShield(false);
}
