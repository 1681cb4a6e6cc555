/*
 * Keeps the view as two accumulated angles and derives the transforms from them. Start seeds the
 * angles from the scene pose, LateUpdate decides whether the player may look, and LookAround adds
 * input, clamps and writes the rotations. MoveCamera and SetLookAngles change just the stored
 * angles, so their effect shows once LookAround runs.
 */
#include "framework/player/MouseLook.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace Vardex {

using engine::Mathf;

namespace {
// Euler read-back is in [0, 360); a pitch is measured from level, so 350 means 10 up.
float SignedAngle(float degrees) {
    // 350 becomes -10 and 20 stays 20. Unconverted, a pitch of 350 would be clamped to the upper
    // limit of 90 and the view would snap down.
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}
}  // namespace

void MouseLook::Awake() {
    m_SensitivityFactor = 1.0f;
}

void MouseLook::Start() {
    engine::Transform* lookRoot = m_LookRoot.Get();
    if (!lookRoot) {
        engine::Debug::LogError(GetGameObject().Name() + ": Assign the look root in the inspector!");
        SetEnabled(false);
        return;
    }
    if (!m_PlayerRoot.Get()) m_PlayerRoot = &GetTransform();
    engine::Cursor::SetVisible(false);
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    if (!m_Loaded) {
        m_LookAngles.x = SignedAngle(lookRoot->LocalEulerAngles().x);
        m_LookAngles.y = m_PlayerRoot->LocalEulerAngles().y;
    }
}

void MouseLook::LateUpdate() {
    const engine::Vector2 before = m_LookAngles;
    Vardex::Player* player = Player();
    if (player && !player->ViewLocked.Get() && player->Health.Get() > 0.0f) LookAround(*player);
    // Taken after the clamp, so input cut off at a pitch limit does not count; a skipped look step
    // gives zero.
    m_LastMovement = m_LookAngles - before;
}

void MouseLook::LookAround(Vardex::Player& player) {
    const engine::Vector2 input = player.LookInput.Get();
    // With sensitivity 5 and factor 1, an input.y of 2 changes the pitch by -10, which is 10
    // degrees up; aiming at 2.5 halves that.
    const float s = (player.Aim.Active() ? m_AimSensitivity : m_Sensitivity) * m_SensitivityFactor;
    m_LookAngles.x += (m_Invert ? s : -s) * input.y;
    m_LookAngles.y += s * input.x;
    m_LookAngles.x = ClampAngle(m_LookAngles.x, m_DefaultLookLimits.x, m_DefaultLookLimits.y);
    // At speed 3 a 0.02 second frame closes 6 percent of the gap; the clamp to 1 keeps a long
    // frame from overshooting.
    m_CurrentRollAngle = Mathf::Lerp(m_CurrentRollAngle, input.x * m_RollAngle,
                                     Mathf::Clamp01(engine::Time::DeltaTime() * m_RollSpeed));

    engine::Transform* lookRoot = m_LookRoot.Get();
    if (lookRoot) lookRoot->SetLocalRotation(engine::Quaternion::Euler(m_LookAngles.x, 0.0f, 0.0f));
    if (engine::Transform* root = m_PlayerRoot.Get())
        root->SetLocalRotation(engine::Quaternion::Euler(0.0f, m_LookAngles.y, 0.0f));
    if (lookRoot) player.LookDirection.Set(lookRoot->Forward());
}

void MouseLook::MoveCamera(float verticalMove, float horizontalMove) {
    m_LookAngles.x += verticalMove;
    m_LookAngles.y += horizontalMove;
}

float MouseLook::ClampAngle(float angle, float min, float max) {
    // One turn is removed at most: 370 becomes 10, while 800 becomes 440 and ends at max.
    if (angle > 360.0f) angle -= 360.0f;
    if (angle < -360.0f) angle += 360.0f;
    return Mathf::Clamp(angle, min, max);
}

}  // namespace Vardex
