/*
 * Turns touch drag into two accumulated target rotations, yaw for the body and pitch for the
 * camera, and applies them in LateUpdate. Awake settles the sensitivity from the player record,
 * and Start copies the current rotations into the targets, which LookRotation then builds on.
 * SetPlayerSensitivity changes the factors during play and writes them back to the record.
 */
#include "game/flow/PlayerLookScript.h"

#include <cmath>
#include <optional>

#include "engine/core/Messages.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Slider.h"
#include "game/flow/FileHandler.h"
#include "game/flow/FixedTouchField.h"
#include "game/flow/PlayerData.h"

namespace {

// Runs during static initialisation, which makes the setter callable by its name.
const bool registered =
    engine::Messages::Register<&PlayerLookScript::SetPlayerSensitivity>("SetPlayerSensitivity");

// The angle of one axis of a rotation (the component `axis` of q), limited to [minimum, maximum] degrees.
engine::Quaternion ClampAxis(engine::Quaternion q, float engine::Quaternion::*axis, float minimum,
                             float maximum) {
    if (q.w == 0.0f) return q;  // a half turn: no angle to read
    // For a rotation about a single axis, dividing by w turns sin(half angle) into tan(half
    // angle), which atan can read back.
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1.0f;
    // A pitch of 80 degrees has x / w = tan(40) = 0.839, which reads back as 80, is limited to 60
    // and is stored again as tan(30) = 0.577.
    const float angle =
        engine::Mathf::Clamp(2.0f * engine::Mathf::Rad2Deg * std::atan(q.*axis), minimum, maximum);
    q.*axis = std::tan(0.5f * engine::Mathf::Deg2Rad * angle);
    return q;
}

}  // namespace

void PlayerLookScript::Awake() {
    const std::optional<PlayerData> record =
        FileHandler::ReadFromJSON<PlayerData>(FileHandler::PlayerDataSaveFileName);
    float sensitivity = record ? record->CameraLookSensitivity : 0.0f;
    if (sensitivity == 0.0f) {
        sensitivity = kDefaultSensitivity;
        // Starts from the record just read, so its other fields are written back unchanged;
        // without a record the defaults are saved along with the sensitivity.
        PlayerData updated = record.value_or(PlayerData{});
        updated.CameraLookSensitivity = sensitivity;
        FileHandler::SaveToJSON(updated, FileHandler::PlayerDataSaveFileName);
    }
    // Set without notifying, because a notification would call SetPlayerSensitivity and write the
    // record again.
    if (engine::Slider* slider = SensitivitySlider.Get()) slider->SetValueWithoutNotify(sensitivity);
    XSensitivity = sensitivity;
    YSensitivity = sensitivity;
}

void PlayerLookScript::Start() {
    Init(PlayerTransform.Get(), PlayerCam.Get());
}

void PlayerLookScript::LateUpdate() {
    LookRotation(PlayerTransform.Get(), PlayerCam.Get());
}

void PlayerLookScript::Init(engine::Transform* character, engine::Transform* camera) {
    // Without this the first LookRotation would turn the objects away from the pose the scene gave
    // them.
    if (character != nullptr) m_CharacterTargetRot = character->LocalRotation();
    if (camera != nullptr) m_CameraTargetRot = camera->LocalRotation();
}

void PlayerLookScript::LookRotation(engine::Transform* character, engine::Transform* camera) {
    if (character == nullptr || camera == nullptr || !FixedTouchField) return;
    const engine::Vector2 drag = FixedTouchField->TouchDist;
    const float yaw = drag.x * XSensitivity;
    const float pitch = -(drag.y * YSensitivity);
    // A drag of 20 pixels at sensitivity 0.5 adds 10 degrees. Yaw goes to the body and pitch to
    // the camera, so neither target mixes the two axes.
    m_CharacterTargetRot = m_CharacterTargetRot * engine::Quaternion::Euler(0.0f, yaw, 0.0f);
    m_CameraTargetRot = m_CameraTargetRot * engine::Quaternion::Euler(pitch, 0.0f, 0.0f);
    // The limit is applied to the stored target, not just to the shown rotation, so dragging past
    // it builds up no excess that would have to be dragged back.
    if (clampVerticalRotation) m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot);
    if (clampHorizontalRotation) m_CharacterTargetRot = ClampRotationAroundYAxis(m_CharacterTargetRot);
    if (smooth) {
        // Share of the remaining turn made this frame: 5 per second at 0.02 s gives 0.1.
        const float t = smoothTime * engine::Time::DeltaTime();
        character->SetLocalRotation(
            engine::Quaternion::Slerp(character->LocalRotation(), m_CharacterTargetRot, t));
        camera->SetLocalRotation(engine::Quaternion::Slerp(camera->LocalRotation(), m_CameraTargetRot, t));
    } else {
        character->SetLocalRotation(m_CharacterTargetRot);
        camera->SetLocalRotation(m_CameraTargetRot);
    }
}

engine::Quaternion PlayerLookScript::ClampRotationAroundXAxis(engine::Quaternion q) const {
    return ClampAxis(q, &engine::Quaternion::x, MinimumClampX, MaximumClampX);
}

engine::Quaternion PlayerLookScript::ClampRotationAroundYAxis(engine::Quaternion q) const {
    return ClampAxis(q, &engine::Quaternion::y, MinimumClampY, MaximumClampY);
}

void PlayerLookScript::SetPlayerSensitivity(float sensitivity) {
    XSensitivity = sensitivity;
    YSensitivity = sensitivity;
    // Changing the slider never creates a record; the new value then lasts only as long as this
    // component.
    if (!FileHandler::Exists(FileHandler::PlayerDataSaveFileName)) return;
    FileHandler::UpdateJSON<PlayerData>(
        FileHandler::PlayerDataSaveFileName,
        [sensitivity](PlayerData& record) { record.CameraLookSensitivity = sensitivity; });
}
