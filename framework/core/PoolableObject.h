#pragma once
// The component every pooled copy carries: which pool it belongs to, and the events designers wire to
// its use (taken from the pool) and release (put back).
//
// A copy (Instantiate) keeps only the two events and starts unlinked: no pool, not initialised. A copy of
// a pooled object is not in any pool, and a pool built from a live pooled copy gives its own copies its
// own id.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/core/SceneEvent.h"

namespace Vardex {

class ObjectPool;
class PoolingManager;

class PoolableObject : public engine::Component {
public:
    SceneEvent<> OnReleasedEvent;
    SceneEvent<> OnUseEvent;

    PoolableObject() = default;
    PoolableObject(const PoolableObject& other)
        : Component(other), OnReleasedEvent(other.OnReleasedEvent), OnUseEvent(other.OnUseEvent) {}

    // Stores the pool id once; a second call is logged and keeps the first id.
    void Init(const std::string& poolId);
    void OnUse() { OnUseEvent.Invoke(); }
    void OnReleased() { OnReleasedEvent.Invoke(); }

    const std::string& PoolId() const noexcept { return m_PoolId; }
    bool IsInitialized() const noexcept { return m_Initialized; }

private:
    friend class ObjectPool;
    friend class PoolingManager;

    bool m_Initialized = false;
    std::string m_PoolId;
    // Moves on at every take and every release, so a queued release can tell that it is out of date.
    uint32_t m_UseSerial = 0;
    // The pool that made it, valid while that pool's manager exists (a manager never drops a pool): spares
    // the id lookup on release.
    ObjectPool* m_Pool = nullptr;
    engine::Ref<PoolingManager> m_PoolManager;
};

}  // namespace Vardex
