/*
 * Ties a copy to its pool by storing the id once; a repeated call only logs an error.
 */
#include "framework/core/PoolableObject.h"

#include "engine/core/Debug.h"

namespace Vardex {

void PoolableObject::Init(const std::string& poolId) {
    if (m_Initialized) {
        engine::Debug::LogError(
            "You are attempting to initialize a poolable object, but it's already initialized!!");
        return;
    }
    m_PoolId = poolId;
    m_Initialized = true;
}

}  // namespace Vardex
