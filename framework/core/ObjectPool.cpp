#include "framework/core/ObjectPool.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "framework/core/PoolingManager.h"

namespace Vardex {
namespace {
constexpr const char* kNotInitialized = "This pool can not be used, it's not initialized properly!";
// Capacity reserved up front; larger pools grow as they fill.
constexpr int32_t kMaxReserved = 256;

// A copy that never woke: made under an inactive holder, so no Awake or OnEnable runs on it and the copies
// made from it start from the template's own settings (a copy carries every field of its original).
engine::GameObject* MakeDormantCopy(const engine::GameObject* original, engine::Transform* parent) {
    engine::GameObject* holder = engine::GameObject::Create("Pool Holder");
    holder->SetActive(false);
    engine::GameObject* copy = engine::Instantiate(original, &holder->GetTransform());
    if (copy) {
        copy->SetActive(false);
        copy->GetTransform().SetParent(parent, false);
    }
    engine::DestroyImmediate(holder);
    return copy;
}
}  // namespace

ObjectPool::ObjectPool(std::string id, const engine::GameObject* objectTemplate, int minSize, int maxSize,
                       bool autoShrink, float autoReleaseDelay, engine::Transform* parent)
    : m_Parent(parent), m_Id(std::move(id)) {
    if (!objectTemplate) {
        engine::Debug::LogError("You want to create an object pool for an object that is null!!");
        return;
    }
    engine::GameObject* own = MakeDormantCopy(objectTemplate, parent);
    if (!own) return;
    m_Template = own;

    if (parent) m_Manager = parent->GetGameObject().GetComponent<PoolingManager>();
    minSize = std::max(minSize, 0);
    m_MinSize = minSize;
    m_MaxSize = std::max(maxSize, minSize);
    m_CurrentSize = minSize;
    const auto reserved = static_cast<size_t>(std::min(m_MaxSize, kMaxReserved));
    m_AvailableObjects.reserve(reserved);
    m_InUseObjects.reserve(reserved);
    for (int i = 0; i < minSize; ++i) {
        if (PoolableObject* copy = NewCopy())
            m_AvailableObjects.emplace_back(copy);
        else
            --m_CurrentSize;
    }

    m_AutoReleaseDelay = autoReleaseDelay;
    m_AutoShrink = autoShrink;
    m_Initialized = true;
}

PoolableObject* ObjectPool::CreateNewObject(const engine::GameObject* objectTemplate,
                                            engine::Transform* parent, const std::string& poolId) {
    if (!objectTemplate) return nullptr;
    engine::GameObject* copy = engine::Instantiate(objectTemplate, parent);
    if (!copy) return nullptr;
    copy->SetActive(false);
    auto* poolable = copy->GetComponent<PoolableObject>();
    if (!poolable) poolable = copy->AddComponent<PoolableObject>();
    poolable->Init(poolId);
    return poolable;
}

PoolableObject* ObjectPool::NewCopy() {
    PoolableObject* copy = CreateNewObject(m_Template.Get(), m_Parent.Get(), m_Id);
    if (copy) {
        copy->m_Pool = this;
        copy->m_PoolManager = m_Manager;
    }
    return copy;
}

PoolableObject* ObjectPool::TakeAvailable() {
    while (!m_AvailableObjects.empty()) {
        PoolableObject* obj = m_AvailableObjects.back().Get();
        m_AvailableObjects.pop_back();
        if (obj) return obj;
        --m_CurrentSize;  // destroyed while it waited
    }
    return nullptr;
}

void ObjectPool::ForgetDestroyedInUse() {
    const auto gone = std::erase_if(m_InUseObjects, [](const engine::Ref<PoolableObject>& r) { return !r; });
    m_CurrentSize -= static_cast<int32_t>(gone);
}

PoolableObject* ObjectPool::GetObject() {
    if (!m_Initialized) {
        engine::Debug::LogError(kNotInitialized);
        return nullptr;
    }
    PoolableObject* obj = TakeAvailable();
    if (obj) {
        m_InUseObjects.emplace_back(obj);
    } else {
        ForgetDestroyedInUse();
        if (m_CurrentSize < m_MaxSize) {
            obj = NewCopy();
            if (!obj) return nullptr;
            ++m_CurrentSize;
            m_InUseObjects.emplace_back(obj);
        } else {
            if (m_InUseObjects.empty()) return nullptr;  // a pool of maximum 0
            // The oldest copy in use goes again and becomes the newest; the others keep their order.
            obj = m_InUseObjects.front().Get();
            std::rotate(m_InUseObjects.begin(), m_InUseObjects.begin() + 1, m_InUseObjects.end());
        }
    }

    const uint32_t serial = ++obj->m_UseSerial;
    m_LastObjectGetTime = engine::Time::GameTime();
    engine::Ref<PoolableObject> ref(obj);
    obj->GetGameObject().SetActive(true);
    if (ref) obj->OnUse();
    if (!ref) return nullptr;  // destroyed by its own wake-up calls

    if (m_AutoReleaseDelay != engine::Mathf::Infinity) {
        PoolingManager* manager = m_Manager.Get();
        if (!manager) manager = PoolingManager::Instance();
        // Tagged with this take: a release by hand or a reuse before it falls due makes it void.
        if (manager) manager->QueueRelease(obj, m_AutoReleaseDelay, serial);
    }
    return obj;
}

bool ObjectPool::TryPoolObject(PoolableObject* obj) {
    if (!m_Initialized) {
        engine::Debug::LogError(kNotInitialized);
        return false;
    }
    if (!obj) {
        engine::Debug::LogError("The object you want to pool is null!!");
        return false;
    }
    if (obj->PoolId() != m_Id) {
        engine::Debug::LogError("You want to put an object back in this pool, but it doesn't belong here!!");
        return false;
    }
    auto inUse = std::find(m_InUseObjects.begin(), m_InUseObjects.end(), obj);
    if (inUse == m_InUseObjects.end()) return false;  // already back (or never handed out): no second release
    m_InUseObjects.erase(inUse);
    m_AvailableObjects.emplace_back(obj);
    const uint32_t serial = ++obj->m_UseSerial;

    engine::Ref<PoolableObject> ref(obj);
    obj->OnReleased();
    // A release listener may have destroyed it, or taken it straight out again.
    if (!ref || obj->m_UseSerial != serial) return true;
    obj->GetTransform().SetParent(m_Parent.Get());
    obj->GetGameObject().SetActive(false);
    return true;
}

void ObjectPool::ShrinkStep() {
    if (!m_Initialized || !m_AutoShrink) return;
    if (static_cast<int32_t>(m_AvailableObjects.size()) <= m_MinSize) return;
    const float now = engine::Time::GameTime();
    if (!(now - m_LastObjectGetTime > kShrinkIdleTime) || !(now > m_NextShrinkTime)) return;
    engine::Ref<PoolableObject> last = m_AvailableObjects.back();
    m_AvailableObjects.pop_back();
    if (PoolableObject* obj = last.Get()) engine::Destroy(&obj->GetGameObject());
    --m_CurrentSize;
    m_NextShrinkTime = now + kShrinkInterval;
}

}  // namespace Vardex
