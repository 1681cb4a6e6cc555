#pragma once
// The damage feedback: a blood overlay that flashes with the size of every hit, and an indicator that
// circles the screen centre and points to where the last hit came from (hits without a point, such as a
// fall, show no indicator).

#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/HealthEventData.h"
#include "framework/ui/HUD_DisplayerBehaviour.h"
#include "framework/ui/ImageFader.h"

namespace Vardex::UserInterface {

class DamageGUI : public HUD_DisplayerBehaviour {
public:
    ImageFader m_BloodScreenFader;
    engine::Ref<engine::RectTransform> m_DamageIndicatorRT;
    ImageFader m_DamageIndicatorFader;
    float m_DamageIndicatorDistance = 128.0f;

    void OnPostAttachment() override;
    void Update() override;

private:
    void OnChangeHealth(const HealthEventData& data);
    engine::Vector3 m_LastHitPoint;
};

}  // namespace Vardex::UserInterface
