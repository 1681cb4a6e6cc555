/*
 * Reacts to health loss with two fades and keeps the hit indicator turned toward the last hit
 * point. OnChangeHealth stores the point and starts the fades, and Update places the indicator
 * only while its fade is running.
 */
#include "framework/ui/DamageGUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "framework/core/Player.h"

namespace Vardex::UserInterface {

namespace {
// Drops the height so that only the heading counts. A vector too short to normalize becomes zero,
// which Update takes as no direction.
engine::Vector3 FlatDirection(engine::Vector3 v) {
    v.y = 0.0f;
    return v.Magnitude() < 1e-5f ? engine::Vector3{} : v.Normalized();
}
}  // namespace

void DamageGUI::OnPostAttachment() {
    if (Vardex::Player* player = Player())
        player->ChangeHealth.AddListener({this, &DamageGUI::OnChangeHealth});
}

void DamageGUI::OnChangeHealth(const HealthEventData& data) {
    if (data.Delta >= 0.0f) return;
    Vardex::Player* player = Player();
    // The blood overlay is skipped when the hit leaves no health.
    if (player && player->Health.Get() > 0.0f) m_BloodScreenFader.DoFadeCycle(*this, data.Delta / 100.0f);
    if (data.HitPoint == engine::Vector3{}) return;
    m_LastHitPoint = data.HitPoint;
    m_DamageIndicatorFader.DoFadeCycle(*this, 1.0f);
}

void DamageGUI::Update() {
    engine::RectTransform* indicator = m_DamageIndicatorRT.Get();
    Vardex::Player* player = Player();
    if (!indicator || !player || !m_DamageIndicatorFader.Fading()) return;
    const engine::Vector3 look = FlatDirection(player->LookDirection.Get());
    const engine::Vector3 toHit = FlatDirection(m_LastHitPoint - player->GetTransform().Position());
    float angle = 0.0f;
    if (look != engine::Vector3{} && toHit != engine::Vector3{}) {
        angle = engine::Vector3::Angle(look, toHit);
        // Angle has no sign, so the side comes from the cross product. Looking along +z with the
        // hit at +x, the cross product is -x and the dot product -1, so 90 becomes -90 and the
        // indicator sits on the right.
        if (engine::Vector3::Dot(toHit, engine::Vector3::Cross(look, engine::Vector3::up)) < 0.0f)
            angle = -angle;
    }
    engine::Transform& transform = indicator->GetTransform();
    const engine::Quaternion rotation = engine::Quaternion::Euler(0.0f, 0.0f, angle);
    transform.SetLocalRotation(rotation);
    transform.SetLocalPosition(rotation * engine::Vector3::up * m_DamageIndicatorDistance);
}

}  // namespace Vardex::UserInterface
