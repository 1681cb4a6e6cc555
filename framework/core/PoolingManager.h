#pragma once
// The scene's pool service: owns every ObjectPool by text id, hands copies out and takes them back, and
// carries out timed releases from a queue ordered by due time (at most one release per frame). Found
// through Singleton: PoolingManager::Instance().
//
//   auto* pools = PoolingManager::Instance();
//   pools->CreatePool(flashTemplate, 4, 8, true, std::to_string(flashTemplate->GetInstanceID()), 1.0f);
//   if (PoolableObject* flash = pools->GetObject(id, muzzle.Position(), muzzle.Rotation())) ...
//
// A queued release is tied to the use it was queued for: once the copy is released by hand or handed out
// again, the old release is dropped when it falls due. Releases queued for the same instant are all kept.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "framework/core/ObjectPool.h"
#include "framework/core/Singleton.h"

namespace Vardex {

class PoolingManager : public Singleton<PoolingManager> {
public:
    static constexpr int kInitialPoolCapacity = 50;
    // Pools made on first use by GetObject(template, ...).
    static constexpr int kTemplatePoolMinSize = 10;
    static constexpr int kTemplatePoolMaxSize = 30;
    // Two releases due at the same instant: the later one is moved on by a random amount in this range.
    static constexpr float kNudgeMin = 0.05f;
    static constexpr float kNudgeMax = 0.5f;

    PoolingManager();
    // A copy of the manager starts without pools: pools own copies under the original.
    PoolingManager(const PoolingManager& other);

    // The pool with that id: the existing one unchanged, or a new one built under this manager's object.
    ObjectPool* CreatePool(const engine::GameObject* objectTemplate, int minSize, int maxSize,
                           bool autoShrink, const std::string& poolId,
                           float autoReleaseDelay = engine::Mathf::Infinity);
    ObjectPool* GetPool(std::string_view poolId);

    // A copy from the pool with that id; null (nothing logged) when there is no such pool.
    PoolableObject* GetObject(std::string_view poolId);
    PoolableObject* GetObject(std::string_view poolId, const engine::Vector3& position,
                              const engine::Quaternion& rotation);
    PoolableObject* GetObject(std::string_view poolId, const engine::Vector3& position,
                              const engine::Quaternion& rotation, engine::Transform* parent);
    // From the pool whose id is the template's instance id as decimal text, made on first use (sizes 10 and
    // 30, shrinking, no automatic release).
    PoolableObject* GetObject(const engine::GameObject* objectTemplate, const engine::Vector3& position,
                              const engine::Quaternion& rotation);
    PoolableObject* GetObject(const engine::GameObject* objectTemplate, const engine::Vector3& position,
                              const engine::Quaternion& rotation, engine::Transform* parent);

    // Puts a copy back into its pool; false for a missing object, an unknown pool id ("key not found: "),
    // or whatever the pool refuses.
    bool ReleaseObject(PoolableObject* obj);
    // Releases the copy after delay seconds of game time, unless it is released or handed out again first.
    // A NaN or infinite delay queues nothing.
    void QueueObjectRelease(PoolableObject* obj, float delay);
    int QueuedReleaseCount() const noexcept { return static_cast<int>(m_ObjectsToRelease.size()); }

    // Carries out the earliest due release (game time past its due time); every half second, lets each
    // pool shrink by one spare copy.
    void Update() override;

private:
    friend class ObjectPool;

    struct QueuedRelease {
        float time;
        uint32_t serial;  // the copy's use serial when queued
        engine::Ref<PoolableObject> object;
    };
    struct IdHash {
        using is_transparent = void;
        size_t operator()(std::string_view id) const noexcept { return std::hash<std::string_view>{}(id); }
    };

    void QueueRelease(PoolableObject* obj, float delay, uint32_t serial);
    static PoolableObject* Take(ObjectPool* pool, const engine::Vector3* position,
                                const engine::Quaternion* rotation, engine::Transform* parent);

    std::unordered_map<std::string, ObjectPool, IdHash, std::equal_to<>> m_Pools;
    // Sorted by due time, latest first: the earliest release sits at the back.
    std::vector<QueuedRelease> m_ObjectsToRelease;
    float m_NextShrinkStepTime = 0.0f;
};

}  // namespace Vardex
