#pragma once
// The grenade. Its first contact with anything arms it; TimeToExplode seconds later it explodes: the
// effect, a push on every rigid body in range, damage to every zombie, barrel and player collider in
// range, the sound (when the player's sound switch is on), the mesh hidden, OnExploding raised, and the
// grenade removed TimeToDestroy seconds after. Later bounces do not re-arm it.

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
class Collider;
class MeshRenderer;
class Rigidbody;
}  // namespace engine

class ProjectileAddons : public engine::Behaviour {
public:
    // Raised at every grenade explosion.
    static inline engine::Event<> OnExploding;

    int32_t DamageAmount = 100;
    float TimeToExplode = 2.0f;
    float TimeToDestroy = 3.0f;
    engine::Ref<engine::MeshRenderer> projectileMesh;
    engine::Ref<engine::GameObject> ExplodeEffect;
    engine::Ref<engine::AudioSource> projectileSrc;
    engine::AudioClipPtr explodeSound;
    float explodeRange = 5.0f;
    engine::Ref<engine::Rigidbody> _rb;
    bool targetHit = false;

    // The push every rigid body in range receives, centred on the body itself.
    static constexpr float kPushForce = 10.0f;
    static constexpr float kPushRadius = 5.0f;
    static constexpr float kPushUpwards = 3.0f;

    ProjectileAddons() = default;
    ProjectileAddons(const ProjectileAddons& other);

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void Explode();
    bool HasExploded() const { return exploded_; }

private:
    std::vector<engine::Collider*> inRange_;
    bool exploded_ = false;
};
