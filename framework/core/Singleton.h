#pragma once
// The base of scene services that exist once per scene (the pooling manager, the world manager ...):
// Instance() finds the first active component of that type in the loaded scenes and remembers it until it
// is destroyed. Nothing is ever created: with no such component in the scene, Instance() is null.
//
//   class WorldManager : public Singleton<WorldManager> { ... };
//   if (WorldManager* world = WorldManager::Instance()) north = world->NorthDirection();

#include "engine/core/Behaviour.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Object.h"

namespace Vardex {

template <class T>
class Singleton : public engine::Behaviour {
public:
    // Valid for the current call; store a Ref to keep it.
    static T* Instance() {
        if (T* cached = m_Instance.Get()) return cached;
        T* found = engine::FindFirstObjectByType<T>();
        m_Instance = found;
        return found;
    }

private:
    static inline engine::Ref<T> m_Instance;
};

}  // namespace Vardex
