#pragma once
// A creature's shared event bus: the component on its root object whose public members (values,
// messages, attempts) every other framework component of the creature meets on, instead of calling each
// other. The vitals own Health through ChangeHealth, the movement sets IsGrounded and Velocity, death
// sends Death and Respawn; anyone may listen.
//
//   entity->ChangeHealth.Try(HealthEventData(-10.0f, DamageType::Bullet));
//   entity->Death.AddListener({this, &Ragdoll::OnDeath});
//
// Before its first frame the entity collects the active hitboxes of its body and calls OnEntityStart on
// every LivingEntityComponent below it, inactive ones included, in hierarchy order.

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "framework/core/Attempt.h"
#include "framework/core/HealthEventData.h"
#include "framework/core/Message.h"
#include "framework/core/Value.h"

namespace Vardex {

class Hitbox;
class Inventory;  // framework/items

class LivingEntity : public engine::Behaviour {
public:
    static constexpr float kMaxHealth = 100.0f;

    Value<float> Health{kMaxHealth};
    Attempt<HealthEventData> ChangeHealth;
    Value<bool> IsGrounded{true};
    Value<engine::Vector3> Velocity;
    Value<engine::Vector3> LookDirection;
    // Vertical speed at landing (positive).
    Message<float> FallImpact;
    Message<> Death;
    Message<> Respawn;
    // Fixed when the entity starts.
    std::vector<engine::Ref<Hitbox>> Hitboxes;

    engine::Ref<engine::AudioSource> m_AudioSource;
    engine::Ref<engine::Animator> m_Animator;
    // An Inventory (framework/items), held through its component base so the bus does not depend on it.
    engine::Ref<engine::Component> m_Inventory;

    engine::AudioSource* AudioSource() const { return m_AudioSource.Get(); }
    engine::Animator* Animator() const { return m_Animator.Get(); }
    // Include framework/items/Inventory.h to call it.
    template <class T = Vardex::Inventory>
    T* Inventory() const {
        return static_cast<T*>(m_Inventory.Get());
    }

    void Start() override;
};

}  // namespace Vardex
