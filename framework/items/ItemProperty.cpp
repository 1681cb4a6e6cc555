/*
 * Formats a property's number as text and stores new values, each through SetValue, which sends
 * Changed.
 */
#include "framework/items/ItemProperty.h"

#include <algorithm>

#include "engine/math/StdCompat.h"

namespace Vardex {

std::string ItemProperty::Float::ToString() const {
    char buffer[32];
    // to_chars writes no terminating zero, so result.ptr marks the end; a float's shortest form
    // fits in 32 characters.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), m_Current);
    return std::string(buffer, result.ptr);
}

void ItemProperty::Value::SetValue(const Float& value) {
    m_Float = value;
    Changed.Send(*this);
}

void ItemProperty::Value::AdjustValue(float amount, float min, float max) {
    Float adjusted = m_Float;
    adjusted.m_Current = std::max(std::min(adjusted.m_Current + amount, max), min);
    SetValue(adjusted);
}

}  // namespace Vardex
