#pragma once
// The two behaviours the sandbox's props need beyond the framework's own: the fuse of an explosive barrel
// (its health runs out, by shots or by a neighbour's blast, and its charge goes off a moment later, so
// barrels chain), the training dummy (it falls over when beaten and stands up again, whole) and the
// supply button (pressing it makes its spawner scatter pickups).

#include "engine/core/Behaviour.h"
#include "framework/core/LivingEntity.h"
#include "framework/items/ItemSpawner.h"
#include "framework/world/Explosive.h"

namespace Sandbox {

class BarrelFuse : public engine::Behaviour {
public:
    engine::Ref<Vardex::LivingEntity> m_Entity;
    engine::Ref<Vardex::Explosive> m_Charge;

    void Awake() override;

private:
    void OnHealthChanged(float health);
};

class TargetDummy : public engine::Behaviour {
public:
    engine::Ref<Vardex::LivingEntity> m_Entity;
    float m_StandUpDelay = 3.0f;

    void Awake() override;

private:
    void OnHealthChanged(float health);
};

class SupplyButton : public engine::Behaviour {
public:
    engine::Ref<Vardex::ItemSpawner> m_Spawner;
    int m_Count = 4;

    void Press() {
        if (auto* spawner = m_Spawner.Get()) spawner->SpawnItems(m_Count);
    }
};

}  // namespace Sandbox
