/*
 * Drives the bare arms from the player's input and movement events. A press goes through
 * TryUseOnce to Punch, whose routine later casts a SphereHit from the player's camera. Two times
 * steer this: m_NextTimeCanUse holds back punches, and m_NextTimeToHideArms tells Update when to
 * lower the arms. ShowArms keeps the visible flag and the animator in step, so changes of
 * visibility should go through it.
 */
#include "framework/equipment/Unarmed.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "framework/core/Player.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/player/FirstPersonCamera.h"

namespace Vardex {

namespace {
float Now() {
    return engine::Time::GameTime();
}
}  // namespace

void Unarmed::Start() {
    Vardex::Player* player = Player();
    if (player) {
        player->Run.AddStartListener({this, &Unarmed::OnRunStart});
        player->Run.AddStopListener({this, &Unarmed::OnRunStop});
        player->Jump.AddStartListener({this, &Unarmed::OnJumpStart});
        player->IsGrounded.AddChangeListener({this, &Unarmed::OnGroundedChanged});
        // Remembers which player was subscribed to, so OnDestroy unsubscribes from that one. Each
        // listener added here needs its matching removal there.
        m_ListenedPlayer = player;
    }
    EquipmentHandler* handler = Handler();
    if (auto* animator = handler ? handler->Animator() : nullptr)
        animator->SetFloat("RunSpeed", m_GeneralUnarmedSettings.RunAnimSpeed);
    if (m_GeneralUnarmedSettings.AlwaysShowArms) ShowArms(true);
}

void Unarmed::OnDestroy() {
    // The downcast holds because Start stores nothing but a Player in this reference; it is null
    // if there was no player.
    if (auto* player = static_cast<Vardex::Player*>(m_ListenedPlayer.Get())) {
        player->Run.RemoveStartListener({this, &Unarmed::OnRunStart});
        player->Run.RemoveStopListener({this, &Unarmed::OnRunStop});
        player->Jump.RemoveStartListener({this, &Unarmed::OnJumpStart});
        player->IsGrounded.RemoveChangeListener({this, &Unarmed::OnGroundedChanged});
    }
}

void Unarmed::ShowArms(bool show) {
    EquipmentHandler* handler = Handler();
    if (auto* animator = handler ? handler->Animator() : nullptr) animator->SetBool("ArmsAreVisible", show);
    // Set even without an animator, so the press logic still works.
    m_ArmsAreVisible = show;
}

bool Unarmed::HandsEmpty() {
    const Vardex::Player* player = Player();
    // With no player the hands count as empty.
    return !player || !player->EquippedItem.Get();
}

void Unarmed::Wield(const std::shared_ptr<SaveableItem>&) {
    const Vardex::Player* player = Player();
    if (m_GeneralUnarmedSettings.AlwaysShowArms || (player && player->Run.Active())) ShowArms(true);
    // Starts a cooldown, so the press that follows a switch to bare hands can't punch at once.
    m_NextTimeCanUse = Now() + m_PunchingSettings.Cooldown;
}

void Unarmed::Unwield() {
    EquipmentHandler* handler = Handler();
    if (auto* animator = handler ? handler->Animator() : nullptr) {
        // Has to run before ShowArms(false), which clears the flag tested here.
        if (m_ArmsAreVisible) animator->SetTrigger("Hide");
        animator->SetBool("IsAirborne", false);
    }
    ShowArms(false);
}

bool Unarmed::TryUseOnce(engine::Camera*) {
    const float now = Now();
    const Vardex::Player* player = Player();
    // A refused press leaves both times untouched, so pressing early or in the air doesn't
    // lengthen the wait.
    if (!(now > m_NextTimeCanUse) || !(player && player->IsGrounded.Get())) return false;
    m_NextTimeCanUse = now + m_PunchingSettings.Cooldown;
    m_NextTimeToHideArms = now + m_GeneralUnarmedSettings.ArmsShowDuration;
    // The press that raises the arms has already used up a cooldown. With the defaults, a press at
    // 10 s raises them, the next can punch after 11 s, and with no further use they drop after 13
    // s.
    if (!m_ArmsAreVisible) {
        ShowArms(true);
        return false;
    }
    Punch();
    return true;
}

void Unarmed::Punch() {
    const PunchingModule& s = m_PunchingSettings;
    // With two animations the index goes 0, 1, 0, so the first punch plays 1. The lower bound of 1
    // avoids a remainder by zero.
    m_LastPunchIndex = (m_LastPunchIndex + 1) % std::max(1, s.AnimationAmount);
    EquipmentHandler* handler = Handler();
    if (!handler) return;
    if (auto* animator = handler->Animator()) {
        animator->SetFloat("PunchIndex", static_cast<float>(m_LastPunchIndex));
        animator->SetTrigger("Punch");
    }
    handler->PlayCameraForce(s.PunchCamForce);
    handler->PlayDelayedSound(s.PunchAudio);
    StartRoutine([this]() { return StrikeAfterDelay(); }, "Punch");
}

engine::Routine Unarmed::StrikeAfterDelay() {
    const PunchingModule& s = m_PunchingSettings;
    co_await engine::Seconds{s.CastDelay};
    // Player and camera are looked up after the delay, so the strike follows the view at that
    // moment, not at the press.
    Vardex::Player* player = Player();
    FirstPersonCamera* view = player ? player->Camera() : nullptr;
    engine::Camera* camera = view ? view->RenderingCamera() : nullptr;
    if (!camera) co_return;
    // The values are matched by position to the fields of SphereHit, so a change of field order
    // there has to be repeated here.
    const SphereHit strike{s.HitMask,    s.CastDistance, s.CastRadius,        s.ImpactEffect,
                           s.DamageType, s.DamagePerHit, s.ImpactForcePerHit, s.ImpactCamForce};
    strike.Cast(camera->GetTransform(), Handler(), player);
}

void Unarmed::Update() {
    // The timer lowers the arms only while the hands are empty; with an item held, OnRunStop does
    // it.
    if (m_GeneralUnarmedSettings.AlwaysShowArms || !HandsEmpty()) return;
    if (m_ArmsAreVisible && Now() > m_NextTimeToHideArms) {
        ShowArms(false);
        EquipmentHandler* handler = Handler();
        if (auto* animator = handler ? handler->Animator() : nullptr) animator->SetTrigger("Hide");
    }
}

void Unarmed::OnRunStart() {
    EquipmentHandler* handler = Handler();
    if (auto* animator = handler ? handler->Animator() : nullptr) animator->SetBool("IsRunning", true);
}

void Unarmed::OnRunStop() {
    EquipmentHandler* handler = Handler();
    if (auto* animator = handler ? handler->Animator() : nullptr) animator->SetBool("IsRunning", false);
    // Wield also raises the arms when the player is running, so they are lowered here if an item
    // is held once the run ends. Empty hands are left to the timer in Update.
    if (!HandsEmpty()) {
        m_NextTimeCanUse = Now() + m_PunchingSettings.Cooldown;
        ShowArms(false);
    }
}

void Unarmed::OnJumpStart() {
    EquipmentHandler* handler = Handler();
    auto* animator = handler ? handler->Animator() : nullptr;
    // Jump animation belongs to the bare arms only, so a held item leaves these flags alone.
    if (!animator || !HandsEmpty()) return;
    animator->SetBool("IsAirborne", true);
    animator->SetBool("Jumping", true);
}

void Unarmed::OnGroundedChanged(bool grounded) {
    EquipmentHandler* handler = Handler();
    auto* animator = handler ? handler->Animator() : nullptr;
    if (!animator || !HandsEmpty()) return;
    // Also covers walking off an edge, where no jump has set the airborne flag.
    if (!grounded) {
        animator->SetTrigger("Falling");
        animator->SetBool("IsAirborne", true);
        return;
    }
    animator->SetBool("IsAirborne", false);
    animator->SetBool("Jumping", false);
    // Landing starts a new cooldown, so a punch can't follow the moment the ground is touched.
    m_NextTimeCanUse = Now() + m_PunchingSettings.Cooldown;
}

}  // namespace Vardex
