#include "game/combat/EffectPool.h"

#include <limits>

#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/DestroyEffect.h"

void PooledEffect::Arm(float seconds, bool fromFirstFrame) {
    seconds_ = seconds;
    waitingFirstFrame_ = fromFirstFrame;
    hideAt_ =
        seconds > 0.0f ? engine::Time::GameTimeAsDouble() + seconds : std::numeric_limits<double>::max();
}

void PooledEffect::Update() {
    const double now = engine::Time::GameTimeAsDouble();
    if (waitingFirstFrame_) {
        waitingFirstFrame_ = false;
        hideAt_ = now + seconds_;
    }
    if (now >= hideAt_) GetGameObject().SetActive(false);
}

void PooledEffect::NoteSeededParticles() {
    // A system playing now was started as the copy came alive and so drew its seed (in pre-order).
    for (engine::ParticleSystem* system : GetComponentsInChildren<engine::ParticleSystem>(true))
        if (system->useAutoRandomSeed && system->IsPlaying()) seeded_.emplace_back(system);
}

void PooledEffect::DrawParticleSeeds() {
    // A fixed seed restarts the system from that seed on its next play, which comes as the copy is shown.
    for (const auto& ref : seeded_)
        if (engine::ParticleSystem* system = ref.Get()) {
            system->useAutoRandomSeed = false;
            system->randomSeed = engine::Random::Generator().NextUInt();
        }
}

engine::GameObject* EffectPool::Show(engine::GameObject& original, engine::Transform* parent,
                                     const engine::Vector3& position, const engine::Quaternion& rotation,
                                     float seconds) {
    if (original_ != &original) {  // another template: the old copies go
        original_ = &original;
        for (const auto& copy : copies_)
            if (copy) engine::Destroy(&copy->GetGameObject());
        copies_.clear();
        next_ = 0;
    }
    const DestroyEffect* timer = original.GetComponent<DestroyEffect>();
    const float life = timer ? timer->DestroyTime : seconds;

    PooledEffect* effect = nullptr;
    bool reused = true;
    for (const auto& copy : copies_)  // a copy that has run out, else a new one while the ring may grow
        if (copy && !copy->GetGameObject().ActiveSelf()) {
            effect = copy.Get();
            break;
        }
    if (!effect && copies_.size() < kMaxCopies) {
        engine::GameObject* copy = engine::Instantiate(&original, parent);
        if (!copy) return nullptr;
        if (auto* own = copy->GetComponent<DestroyEffect>()) own->SetEnabled(false);
        effect = copy->AddComponent<PooledEffect>();
        effect->NoteSeededParticles();
        copies_.emplace_back(effect);
        reused = false;
    }
    if (!effect) {  // the ring is full of showing copies: the oldest goes
        next_ %= copies_.size();
        effect = copies_[next_++].Get();
        if (!effect) return nullptr;
    }
    engine::GameObject& go = effect->GetGameObject();
    go.SetActive(false);
    engine::Transform& t = go.GetTransform();
    if (parent) {
        t.SetParent(parent, false);
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
    } else {
        t.SetParent(nullptr, true);
        t.SetPositionAndRotation(position, rotation);
    }
    effect->Arm(life, timer != nullptr);
    if (reused) effect->DrawParticleSeeds();
    go.SetActive(true);
    return &go;
}
