#pragma once
// One pool of deactivated copies of a template object. Taking a copy activates it; releasing it
// deactivates it and puts it back. The pool makes its own inactive copy of the template first and copies
// that one, so the original template may be destroyed once the pool exists. That copy is made dormant (it
// never runs Awake or OnEnable), so every copy starts from the template's own settings.
//
// Taking: the last available copy; else a new copy while fewer than the maximum exist; else the oldest
// copy in use is handed out again (still active, not released first) and becomes the newest. A pool
// whose maximum is 0 hands out nothing. Copies destroyed by someone else (with a parent they were put
// under) are forgotten and may be replaced.
//
// Releasing takes back only copies of this pool that are in use. Pools are normally reached through the
// PoolingManager, which also carries out the timed releases.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "framework/core/PoolableObject.h"

namespace Vardex {

class PoolingManager;

class ObjectPool {
public:
    // autoReleaseDelay: seconds of game time after which a taken copy is released again; infinity: never.
    ObjectPool(std::string id, const engine::GameObject* objectTemplate, int minSize, int maxSize,
               bool autoShrink, float autoReleaseDelay, engine::Transform* parent);
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // An active copy, or null (uninitialised pool, maximum 0, or the template is gone).
    PoolableObject* GetObject();
    // Puts a copy in use back; false (with a logged error for the first three) for an uninitialised pool, a
    // missing object, a copy of another pool, or a copy that is not in use.
    bool TryPoolObject(PoolableObject* obj);
    // With automatic shrinking: destroys one spare copy above the minimum once no copy was taken for 60 s,
    // at most one per half second.
    void ShrinkStep();

    // A copy of objectTemplate under parent with an initialised PoolableObject (added if missing).
    static PoolableObject* CreateNewObject(const engine::GameObject* objectTemplate,
                                           engine::Transform* parent, const std::string& poolId);

    const std::string& Id() const noexcept { return m_Id; }
    bool IsInitialized() const noexcept { return m_Initialized; }
    int MinSize() const noexcept { return m_MinSize; }
    int MaxSize() const noexcept { return m_MaxSize; }
    // Copies that exist (available and in use).
    int CurrentSize() const noexcept { return m_CurrentSize; }
    int AvailableCount() const noexcept { return static_cast<int>(m_AvailableObjects.size()); }
    int InUseCount() const noexcept { return static_cast<int>(m_InUseObjects.size()); }
    bool AutoShrink() const noexcept { return m_AutoShrink; }
    float AutoReleaseDelay() const noexcept { return m_AutoReleaseDelay; }
    // The pool's own inactive copy of the template.
    engine::GameObject* Template() const noexcept { return m_Template.Get(); }

    static constexpr float kShrinkIdleTime = 60.0f;
    static constexpr float kShrinkInterval = 0.5f;

private:
    PoolableObject* NewCopy();
    PoolableObject* TakeAvailable();
    void ForgetDestroyedInUse();

    engine::Ref<engine::GameObject> m_Template;
    engine::Ref<engine::Transform> m_Parent;
    std::string m_Id;
    std::vector<engine::Ref<PoolableObject>> m_AvailableObjects;  // taken from the end
    std::vector<engine::Ref<PoolableObject>> m_InUseObjects;      // oldest first
    int32_t m_MinSize = 0;
    int32_t m_MaxSize = 0;
    int32_t m_CurrentSize = 0;
    bool m_Initialized = false;
    float m_LastObjectGetTime = 0.0f;
    bool m_AutoShrink = false;
    float m_NextShrinkTime = 0.0f;
    float m_AutoReleaseDelay = engine::Mathf::Infinity;
    engine::Ref<PoolingManager> m_Manager;  // the manager on the parent object, which runs timed releases
};

}  // namespace Vardex
