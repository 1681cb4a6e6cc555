#pragma once
// An explosive barrel standing in the level. Shots, grenades and other barrels take its health; when the
// health is used up it explodes exactly once: collider off, mesh hidden, sound and effect, damage to
// everything in its sphere (a barrel inside explodes at once, depth first), a camera shake through
// OnExploding, and removal 5 seconds later. Hits on a barrel that has exploded do nothing.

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
}  // namespace engine

class ExplosiveBarrel : public engine::Behaviour {
public:
    // Raised at every barrel explosion.
    static inline engine::Event<> OnExploding;

    float Health = 30.0f;
    engine::Ref<engine::Collider> ExplosiveBarrelCollider;
    engine::Ref<engine::MeshRenderer> ExplosiveBarrelRenderer;
    int32_t DamageAmount = 50;
    float ExplodeRange = 4.0f;
    engine::Ref<engine::GameObject> ExplodeEffect;
    engine::Ref<engine::AudioSource> ExplosiveBarrelSrc;
    engine::AudioClipPtr ExplodeSound;

    static constexpr float kRemoveAfterSeconds = 5.0f;

    ExplosiveBarrel() = default;
    ExplosiveBarrel(const ExplosiveBarrel& other);

    // Subtracts damage; explodes when that takes the health from above 0 to 0 or less.
    void TakeDamage(float damage);
    // Explodes now, once; later calls do nothing.
    void Explode();
    bool HasExploded() const { return exploded_; }

private:
    std::vector<engine::Collider*> inRange_;
    bool exploded_ = false;
};
