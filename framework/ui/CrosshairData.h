#pragma once
// The settings of one crosshair: whose it is (an item name), its colours, and either a static picture or
// the scales of the four-piece dynamic crosshair per movement state.

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Sprite.h"

namespace Vardex::UserInterface {

enum class CrosshairType { Static = 0, Dynamic = 1 };

struct StaticCrosshairSettings {
    std::shared_ptr<engine::Sprite> Sprite;
    engine::Vector2 Size{64.0f, 64.0f};
};

struct DynamicCrosshairSettings {
    float IdleScale = 1.0f;
    float CrouchScale = 0.65f;
    float WalkScale = 1.2f;
    float RunScale = 1.5f;
    float JumpScale = 1.8f;
    float AimMultiplier = 0.5f;
    float m_PunchSize = 2.0f;
    float m_MoveSpeed = 3.0f;
};

struct CrosshairData {
    std::string ItemName;
    engine::Color NormalColor = engine::Color::white;
    engine::Color OnEntityColor{1.0f, 0.0f, 0.0f, 1.0f};
    bool ShowWhenAiming = false;
    CrosshairType Type = CrosshairType::Static;
    StaticCrosshairSettings StaticCrosshair;
    DynamicCrosshairSettings DynamicCrosshair;
};

}  // namespace Vardex::UserInterface
