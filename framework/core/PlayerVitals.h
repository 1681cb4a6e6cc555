#pragma once
// EntityVitals for the player, with stamina: running drains it, jumping takes a share, it grows back after
// a pause, and at 0 the player breathes heavily. Running needs stamina above 0 (this approver joins the
// movement's). Crouching and standing up have their sounds, and an explosion nearby rings in the ears: the
// listener volume drops by the explosion's closeness and recovers slowly.
//
// Whether the held item spends stamina per use is known to the equipment module (EquipmentItem lives
// there): it sets s_StaminaTakePerUse. Until it does, no item pauses the stamina regeneration.

#include "engine/math/Mathf.h"
#include "framework/core/EntityVitals.h"
#include "framework/core/Player.h"
#include "framework/core/ShakeEventData.h"

namespace Vardex {

class PlayerVitals : public EntityVitals {
public:
    // A use this recent (seconds) of an item that spends stamina holds the stamina regeneration back.
    static constexpr float kRecentUseTime = 0.1f;

    using StaminaTakePerUseFn = float (*)(const engine::Ref<EquipmentItem>& item);
    static inline StaminaTakePerUseFn s_StaminaTakePerUse = nullptr;

    // Per second while running.
    float m_StaminaDepletionRate = 30.0f;
    StatRegenData m_StaminaRegeneration;
    SoundPlayer m_BreathingHeavyAudio;
    float m_BreathingHeavyDuration = 11.0f;
    float m_JumpStaminaTake = 15.0f;
    SoundPlayer m_JumpAudio;
    SoundPlayer m_CrouchAudio;
    SoundPlayer m_StandUpAudio;
    SoundPlayer m_EarRingingAudio;
    // How far the listener volume drops for an explosion at the player's feet.
    float m_EarRingingAudioVolumeDecrease = 0.5f;
    // How fast (per second) the listener volume comes back to 1.
    float m_EarRingVolumeGainSpeed = 0.15f;

    Vardex::Player* Player() { return FindOwner(m_Player); }

    bool Try_ChangeHealth(const HealthEventData& healthEventData) override {
        return GenericVitals::Try_ChangeHealth(healthEventData);
    }
    // Stamina := clamp(stamina + delta, 0, 100).
    void ModifyStamina(float delta);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    bool OnTryRun();
    void OnJumpStart();
    void OnCrouchStart();
    void OnCrouchStop();
    void OnShakeEvent(const ShakeEventData& shake);

    engine::Ref<Vardex::Player> m_Player;
    float m_LastHeavyBreathTime = -engine::Mathf::Infinity;

private:
    void UpdateStamina(Vardex::Player& player);
    bool HeldItemSpendsStamina(const Vardex::Player& player) const;
};

}  // namespace Vardex
