#pragma once
// A crosshair of four pieces that move apart with the player's movement: left, right, down and up sit at
// the same distance from the centre.

#include "engine/math/Color.h"
#include "engine/ui/Image.h"

namespace Vardex::UserInterface {

class DynamicCrosshair : public engine::Behaviour {
public:
    engine::Ref<engine::Image> m_Left, m_Right, m_Down, m_Up;

    float Distance() const { return m_Distance; }
    void SetActive(bool active);
    void SetDistance(float distance);
    void SetColor(const engine::Color& color);

private:
    float m_Distance = 0.0f;
};

}  // namespace Vardex::UserInterface
