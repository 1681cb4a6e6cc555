/*
 * Searches a transform's descendants by name, recursing so that at each level the direct children
 * are compared before any of their subtrees is entered.
 */
#include "framework/core/Extensions.h"

#include "engine/core/Transform.h"

namespace Vardex {

engine::Transform* Extensions::FindDeepChild(const engine::Transform& parent, std::string_view childName) {
    for (engine::Transform* child : parent.Children())
        if (child->Name() == childName) return child;
    for (engine::Transform* child : parent.Children())
        if (engine::Transform* found = FindDeepChild(*child, childName)) return found;
    return nullptr;
}

}  // namespace Vardex
