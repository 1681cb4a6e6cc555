#pragma once
// Copies of one short-lived effect (a flare, a muzzle flash, a blood spray) reused shot after shot: a
// copy is re-armed (switched off and on again, which restarts its particles) instead of made and
// destroyed, so a warm fight allocates nothing for its effects. A copy hides itself when its time is up,
// in the same frame the copy of the template would have been destroyed; a copy still showing is taken
// again only once the ring is full. Reuse is invisible to a seeded run: a reused copy draws its particle
// seeds from the game's random stream as a new copy would, so every later draw (zombie speeds, attacks)
// comes out as it did with copies made and destroyed.

#include <cstddef>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class ParticleSystem;
}

// On each pooled copy: hides it `seconds` after it was shown (counted from its first frame, as a
// template's DestroyEffect counts, or from the moment it was shown).
class PooledEffect : public engine::Behaviour {
public:
    void Arm(float seconds, bool fromFirstFrame);
    void Update() override;
    // Called on the new copy: notes the particle systems that drew a seed from the game's random stream
    // when the copy came alive.
    void NoteSeededParticles();
    // Before a reused copy is shown again: those systems take a fresh seed from the same stream, in the
    // same order, so they start a new pattern and the stream moves on as for a new copy.
    void DrawParticleSeeds();

private:
    std::vector<engine::Ref<engine::ParticleSystem>> seeded_;
    double hideAt_ = 0.0;
    float seconds_ = 0.0f;
    bool waitingFirstFrame_ = false;
};

class EffectPool {
public:
    static constexpr std::size_t kMaxCopies = 64;

    EffectPool() = default;
    // Run-time state: a copied component (Instantiate) starts with copies of its own, not the original's.
    EffectPool(const EffectPool&) {}
    EffectPool& operator=(const EffectPool&) { return *this; }

    // Shows a copy of `original` under `parent` at the given local pose, or, with no parent, at the given
    // world pose. Its life is the template's DestroyEffect time, else `seconds` from now.
    engine::GameObject* Show(engine::GameObject& original, engine::Transform* parent,
                             const engine::Vector3& position, const engine::Quaternion& rotation,
                             float seconds = 0.0f);

private:
    engine::GameObject* original_ = nullptr;
    std::vector<engine::Ref<PooledEffect>> copies_;
    std::size_t next_ = 0;
};
