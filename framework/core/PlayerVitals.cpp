/*
 * Keeps the player's stamina, exhausted breathing and ringing ears up to date from what happens on
 * the player's bus. Start hooks the handlers to the run, jump and crouch activities and to the
 * shake event; after that Update regenerates health and settles stamina once per frame. The
 * handlers and the frame update share m_StaminaRegeneration: whatever spends stamina pauses it,
 * and stamina grows only while it reports that it can regenerate.
 */
#include "framework/core/PlayerVitals.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "framework/core/ShakeManager.h"

namespace Vardex {

void PlayerVitals::Start() {
    GenericVitals::Start();
    if (Vardex::Player* player = Player()) {
        player->Run.AddStartTryer({this, &PlayerVitals::OnTryRun});
        player->Jump.AddStartListener({this, &PlayerVitals::OnJumpStart});
        player->Crouch.AddStartListener({this, &PlayerVitals::OnCrouchStart});
        player->Crouch.AddStopListener({this, &PlayerVitals::OnCrouchStop});
    }
    // ShakeEvent belongs to the ShakeManager class rather than to this player, so OnDestroy has to
    // take the listener off again.
    ShakeManager::ShakeEvent.AddListener({this, &PlayerVitals::OnShakeEvent});
}

void PlayerVitals::OnDestroy() {
    ShakeManager::ShakeEvent.RemoveListener({this, &PlayerVitals::OnShakeEvent});
}

void PlayerVitals::ModifyStamina(float delta) {
    if (Vardex::Player* player = Player())
        player->Stamina.Set(std::clamp(player->Stamina.Get() + delta, 0.0f, Player::kMaxStamina));
}

void PlayerVitals::Update() {
    RegenerateHealth();
    if (Vardex::Player* player = Player()) UpdateStamina(*player);
}

void PlayerVitals::UpdateStamina(Vardex::Player& player) {
    const float dt = engine::Time::DeltaTime();
    const float now = engine::Time::GameTime();
    if (player.Run.Active()) {
        m_StaminaRegeneration.Pause();
        ModifyStamina(-m_StaminaDepletionRate * dt);
    } else if (m_StaminaRegeneration.CanRegenerate() && player.Stamina.Get() < Player::kMaxStamina) {
        ModifyStamina(m_StaminaRegeneration.RegenDelta());
    }

    // This runs after the drain, so it sees this frame's stamina. The last breath time starts at
    // minus infinity, so the first exhaustion is heard at once and later ones wait out the
    // duration.
    if (!m_StaminaRegeneration.CanRegenerate() && player.Stamina.Get() == 0.0f &&
        now - m_LastHeavyBreathTime > m_BreathingHeavyDuration) {
        m_LastHeavyBreathTime = now;
        m_BreathingHeavyAudio.Play2D(ItemSelection::Method::RandomExcludeLast, 1.0f);
    }

    if (now - player.UseOnce.LastExecutionTime() < kRecentUseTime && HeldItemSpendsStamina(player))
        m_StaminaRegeneration.Pause();

    // Moves any listener volume other than 1 toward 1, whatever set it.
    const float volume = engine::AudioListener::Volume();
    if (volume != 1.0f)
        engine::AudioListener::SetVolume(
            engine::Mathf::MoveTowards(volume, 1.0f, m_EarRingVolumeGainSpeed * dt));
}

bool PlayerVitals::HeldItemSpendsStamina(const Vardex::Player& player) const {
    const engine::Ref<EquipmentItem>& item = player.ActiveEquipmentItem.Get();
    return s_StaminaTakePerUse && s_StaminaTakePerUse(item) > 0.0f;
}

bool PlayerVitals::OnTryRun() {
    // The pause comes before the stamina check, so a refused attempt to run also holds
    // regeneration back.
    m_StaminaRegeneration.Pause();
    Vardex::Player* player = Player();
    return player && player->Stamina.Get() > 0.0f;
}

void PlayerVitals::OnJumpStart() {
    ModifyStamina(-m_JumpStaminaTake);
    m_JumpAudio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.Get(), 1.0f);
    m_StaminaRegeneration.Pause();
}

void PlayerVitals::OnCrouchStart() {
    m_CrouchAudio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.Get(), 1.0f);
}

void PlayerVitals::OnCrouchStop() {
    m_StandUpAudio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.Get(), 1.0f);
}

void PlayerVitals::OnShakeEvent(const ShakeEventData& shake) {
    if (shake.ShakeType != ShakeType::Explosion) return;
    Vardex::Player* player = Player();
    if (!player) return;
    // A shake that reaches nowhere rings nothing (and must not divide by zero).
    if (!(shake.Radius > 0.0f)) return;
    const float sqrDistance = (player->GetTransform().Position() - shake.Position).SqrMagnitude();
    // Closeness falls with the square of the distance. At 5 units from a shake of radius 10 it is
    // 1 - 25/100 = 0.75, so the default decrease of 0.5 sets the volume to 0.625, which takes 2.5
    // seconds to recover at 0.15 per second.
    const float closeness = 1.0f - std::min(sqrDistance / (shake.Radius * shake.Radius), 1.0f);
    engine::AudioListener::SetVolume(1.0f - m_EarRingingAudioVolumeDecrease * closeness);
    m_EarRingingAudio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.Get(), closeness);
}

}  // namespace Vardex
