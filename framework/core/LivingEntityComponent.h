#pragma once
// The base of every framework component that belongs to a creature: Entity() finds the creature's bus on
// the same object or, failing that, in its parents, and remembers it while it lives. Nothing found is not
// remembered, so the next call looks again.
//
//   class Footsteps : public LivingEntityComponent {
//       void Awake() override { if (auto* e = Entity()) e->FallImpact.AddListener({this,
//       &Footsteps::OnLand}); }
//   };

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "framework/core/LivingEntity.h"

namespace Vardex {

class LivingEntityComponent : public engine::Behaviour {
public:
    LivingEntity* Entity() { return FindOwner(m_Entity); }

    // Called by the entity before its first frame, on active and inactive components alike.
    virtual void OnEntityStart() {}

protected:
    // The cached owner if it still lives; otherwise one on this object, else in the parents.
    template <class T>
    T* FindOwner(engine::Ref<T>& cache) const {
        if (T* cached = cache.Get()) return cached;
        T* found = GetComponent<T>();
        if (!found) found = GetComponentInParent<T>(true);
        cache = found;
        return found;
    }

private:
    engine::Ref<LivingEntity> m_Entity;
};

}  // namespace Vardex
