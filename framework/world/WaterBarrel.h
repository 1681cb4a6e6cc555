#pragma once
// A barrel of water that springs a leak at every hit with a point and a direction: each leak is a copy of
// m_WaterFX facing out of the hole. While it leaks it loses one unit of water per second per leak, the jets
// weaken with the water left and the body grows lighter, down to m_MassWithoutWater when empty; then the
// jets and the sound stop. Hits without a hit point or direction (blasts, fire) make no leak.

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "framework/core/IDamageable.h"

namespace Vardex {

class WaterBarrel : public engine::Behaviour, public IDamageable {
public:
    // Vectors shorter than this (squared) count as missing.
    static constexpr float kMissingSqrLength = 1e-10f;

    engine::Ref<engine::AudioSource> m_AudioSource;
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    float m_MassWithoutWater = 15.0f;
    engine::Ref<engine::ParticleSystem> m_WaterFX;  // template of one leak
    float m_WaterQuantity = 10.0f;
    float m_DefaultStartSpeed = 2.0f;

    float CurrentWaterQuantity() const noexcept { return m_CurrentWaterQuantity; }
    const std::vector<engine::Ref<engine::ParticleSystem>>& WaterLeaks() const noexcept {
        return m_WaterLeaks;
    }

    void TakeDamage(const HealthEventData& damage) override;
    LivingEntity* GetEntity() override { return nullptr; }

    void Start() override;
    void Update() override;

private:
    void Fill();

    bool m_Filled = false;
    std::vector<engine::Ref<engine::ParticleSystem>> m_WaterLeaks;
    float m_CurrentWaterQuantity = 0.0f;
    float m_InitialMass = 0.0f;
};

}  // namespace Vardex
