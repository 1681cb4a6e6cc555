#pragma once
// What a shake announcement carries (see ShakeManager): where it happened, how far it reaches, how strong
// it is and what kind of shake it is.

#include "engine/math/Vector3.h"

namespace Vardex {

enum class ShakeType { Explosion = 0 };

struct ShakeEventData {
    engine::Vector3 Position;
    float Radius = 0.0f;
    float Scale = 0.0f;
    Vardex::ShakeType ShakeType = Vardex::ShakeType::Explosion;

    ShakeEventData() = default;
    ShakeEventData(const engine::Vector3& position, float radius, float scale, Vardex::ShakeType shakeType)
        : Position(position), Radius(radius), Scale(scale), ShakeType(shakeType) {}
};

}  // namespace Vardex
