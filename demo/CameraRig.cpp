/*
 * Turns and zooms a showcase camera without letting input move the camera directly. Start records
 * the rig's rotation and places a zoom anchor under it at the camera's pose. Each Update then
 * shifts the anchor by the wheel, eases the camera towards it, and turns the rig while this rig
 * holds the pointer claim.
 */
#include "demo/CameraRig.h"

#include "demo/ExamplesUI.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"

using engine::Input;
using engine::Vector3;

namespace {
constexpr int kPrimaryButton = 0;
}

void CameraRig::Start() {
    engine::Transform& rig = GetTransform();
    defaultRot = rig.Rotation();
    engine::GameObject* anchor = engine::GameObject::Create("pos_new", &rig);
    const engine::Transform* camera = cam ? &cam->GetTransform() : &rig;
    anchor->GetTransform().SetPositionAndRotation(camera->Position(), camera->Rotation());
    defaultPos = anchor->GetTransform().LocalPosition();
    pos_new = anchor;
}

void CameraRig::Update() {
    engine::GameObject* anchor = pos_new.Get();
    if (anchor) {
        const float wheel = Input::GetAxis("Mouse ScrollWheel");
        if (wheel != 0.0f)
            anchor->GetTransform().Translate(Vector3::forward * (wheel * kZoomStep), engine::Space::Self);
    }
    if (engine::GameObject* camera = cam.Get(); camera && anchor) {
        // At 60 frames a second and the default zoomSens this is 3 * 0.0167 * 0.2 = 0.01, one
        // percent of the remaining way per frame. The clamp stops a long frame from overshooting
        // the anchor.
        const float fraction = engine::Mathf::Clamp01(zoomSens * engine::Time::DeltaTime() * 0.2f);
        pos_old =
            Vector3::Lerp(camera->GetTransform().Position(), anchor->GetTransform().Position(), fraction);
        camera->GetTransform().SetPosition(pos_old);
    }
    if (ExamplesUI::CheckGUI(kPrimaryButton, m_UILockInstigator)) {
        engine::Transform& rig = GetTransform();
        rig.Rotate(Vector3::up, Input::GetAxis("Mouse X") * rotSens, engine::Space::World);
        rig.Rotate(Vector3::left, Input::GetAxis("Mouse Y") * rotSens, engine::Space::Self);
    }
}

// The rotation snaps back at once, but only the anchor's position is reset, so the camera glides
// back over the following Updates.
void CameraRig::ResetTransform() {
    GetTransform().SetRotation(defaultRot);
    if (engine::GameObject* anchor = pos_new.Get()) anchor->GetTransform().SetLocalPosition(defaultPos);
}

void CameraRig::OnDisable() {
    ExamplesUI::ReleaseClaim(m_UILockInstigator);
}

void CameraRig::OnDestroy() {
    ExamplesUI::ReleaseClaim(m_UILockInstigator);
}
