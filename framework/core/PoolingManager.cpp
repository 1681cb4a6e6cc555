/*
 * Hands out pooled copies by pool id or by template, and puts them back at once or after a delay.
 * The GetObject overloads end in Take, which draws a copy from the pool and then places it; the
 * template overloads first create the pool on demand. Timed releases wait in m_ObjectsToRelease,
 * sorted with the latest first, and Update works it off from the back. Each entry carries the
 * copy's use serial, which ties it to one particular use.
 */
#include "framework/core/PoolingManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

namespace Vardex {
namespace {
constexpr size_t kInitialQueueCapacity = 64;
}

PoolingManager::PoolingManager() {
    m_Pools.reserve(kInitialPoolCapacity);
    m_ObjectsToRelease.reserve(kInitialQueueCapacity);
}

// The copy starts with no pools and no queued releases; those stay with the original.
PoolingManager::PoolingManager(const PoolingManager& other) : Singleton<PoolingManager>(other) {
    m_Pools.reserve(kInitialPoolCapacity);
    m_ObjectsToRelease.reserve(kInitialQueueCapacity);
}

ObjectPool* PoolingManager::CreatePool(const engine::GameObject* objectTemplate, int minSize, int maxSize,
                                       bool autoShrink, const std::string& poolId, float autoReleaseDelay) {
    // An id already in use returns its pool as it is, and the other arguments are ignored.
    if (ObjectPool* existing = GetPool(poolId)) return existing;
    // The first poolId is the map key, the second the pool's own id. The pool is built in place
    // because it cannot be copied.
    auto [it, inserted] = m_Pools.try_emplace(poolId, poolId, objectTemplate, minSize, maxSize, autoShrink,
                                              autoReleaseDelay, &GetTransform());
    return &it->second;
}

ObjectPool* PoolingManager::GetPool(std::string_view poolId) {
    auto it = m_Pools.find(poolId);
    return it == m_Pools.end() ? nullptr : &it->second;
}

PoolableObject* PoolingManager::Take(ObjectPool* pool, const engine::Vector3* position,
                                     const engine::Quaternion* rotation, engine::Transform* parent) {
    if (!pool) return nullptr;
    PoolableObject* obj = pool->GetObject();
    if (!obj) return nullptr;
    engine::Transform& t = obj->GetTransform();
    // Rotation is read whenever position is given, so callers pass both or neither. The copy is
    // already active and its use event has run by now, so listeners see it before it is placed.
    if (position) t.SetPositionAndRotation(*position, *rotation);
    if (parent) t.SetParent(parent);
    return obj;
}

PoolableObject* PoolingManager::GetObject(std::string_view poolId) {
    return Take(GetPool(poolId), nullptr, nullptr, nullptr);
}

PoolableObject* PoolingManager::GetObject(std::string_view poolId, const engine::Vector3& position,
                                          const engine::Quaternion& rotation) {
    return Take(GetPool(poolId), &position, &rotation, nullptr);
}

PoolableObject* PoolingManager::GetObject(std::string_view poolId, const engine::Vector3& position,
                                          const engine::Quaternion& rotation, engine::Transform* parent) {
    return Take(GetPool(poolId), &position, &rotation, parent);
}

PoolableObject* PoolingManager::GetObject(const engine::GameObject* objectTemplate,
                                          const engine::Vector3& position,
                                          const engine::Quaternion& rotation) {
    return GetObject(objectTemplate, position, rotation, nullptr);
}

PoolableObject* PoolingManager::GetObject(const engine::GameObject* objectTemplate,
                                          const engine::Vector3& position, const engine::Quaternion& rotation,
                                          engine::Transform* parent) {
    if (!objectTemplate) {
        engine::Debug::LogError("You want to create an object pool for an object that is null!!");
        return nullptr;
    }
    // The instance id is the pool's key, so repeated calls with the same template object share one
    // pool.
    const std::string id = std::to_string(objectTemplate->GetInstanceID());
    ObjectPool* pool = CreatePool(objectTemplate, kTemplatePoolMinSize, kTemplatePoolMaxSize, true, id);
    return Take(pool, &position, &rotation, parent);
}

bool PoolingManager::ReleaseObject(PoolableObject* obj) {
    if (!obj) return false;
    // The direct pointer is followed only when this manager is the one recorded on the copy;
    // otherwise the pool is looked up by id.
    ObjectPool* pool = obj->m_Pool && obj->m_PoolManager.Get() == this ? obj->m_Pool : GetPool(obj->PoolId());
    if (!pool) {
        engine::Debug::Log("key not found: " + obj->PoolId());
        return false;
    }
    return pool->TryPoolObject(obj);
}

void PoolingManager::QueueObjectRelease(PoolableObject* obj, float delay) {
    // Takes the current serial, so the release applies to the present use only.
    if (obj) QueueRelease(obj, delay, obj->m_UseSerial);
}

void PoolingManager::QueueRelease(PoolableObject* obj, float delay, uint32_t serial) {
    // A NaN time would break the queue's order; an infinite one would never fall due.
    if (std::isnan(delay) || std::isinf(delay)) return;
    auto placeOf = [this](float time) {
        // Finds the first entry due no later than the given time. In a queue of 9, 5, 2 a new 6
        // goes between 9 and 5, and 2 stays at the back as the next one due.
        return std::lower_bound(m_ObjectsToRelease.begin(), m_ObjectsToRelease.end(), time,
                                [](const QueuedRelease& e, float t) { return e.time > t; });
    };
    float time = engine::Time::GameTime() + delay;
    auto place = placeOf(time);
    if (place != m_ObjectsToRelease.end() && place->time == time) {
        time += engine::Random::Range(kNudgeMin, kNudgeMax);
        place = placeOf(time);
    }
    // Before any entry due at the same time, so equal times go out in the order they were queued.
    m_ObjectsToRelease.insert(place, QueuedRelease{time, serial, engine::Ref<PoolableObject>(obj)});
}

void PoolingManager::Update() {
    const float now = engine::Time::GameTime();
    while (!m_ObjectsToRelease.empty() && now > m_ObjectsToRelease.back().time) {
        const QueuedRelease due = m_ObjectsToRelease.back();
        m_ObjectsToRelease.pop_back();
        PoolableObject* obj = due.object.Get();
        // A copy taken with serial 5 and released by hand moves on to 6, so its queued entry no
        // longer matches. Such entries are dropped without using up this frame's one release.
        if (!obj || obj->m_UseSerial != due.serial) continue;  // released by hand or handed out again since
        ReleaseObject(obj);
        break;  // one release per frame
    }
    // Pools are visited at most once per interval, and each decides in ShrinkStep whether a spare
    // copy goes.
    if (now >= m_NextShrinkStepTime) {
        m_NextShrinkStepTime = now + ObjectPool::kShrinkInterval;
        for (auto& [id, pool] : m_Pools) pool.ShrinkStep();
    }
}

}  // namespace Vardex
