/*
 * Each frame Update first picks a target, then feeds the interaction in progress. UpdateTarget
 * gathers colliders around the view and keeps the one closest in angle to the forward direction
 * that a line can reach. It stores the result in the player's RaycastData. OnInteractChanged reads
 * that value on a press and remembers the object in m_InteractedObject, so the running interaction
 * no longer depends on where the player looks.
 */
#include "framework/player/PlayerInteraction.h"

#include <memory>

#include "engine/core/GameObject.h"

namespace Vardex {

using engine::Vector3;

namespace {
// Larger than any angle, so the first candidate always beats it.
constexpr float kNoAngle = 1000.0f;
}  // namespace

void PlayerInteraction::Start() {
    m_Candidates.reserve(32);
    if (Vardex::Player* player = Player())
        player->WantsToInteract.AddChangeListener({this, &PlayerInteraction::OnInteractChanged});
}

void PlayerInteraction::Update() {
    Vardex::Player* player = Player();
    if (!player) return;
    UpdateTarget(*player);
    if (InteractiveObject* interacted = m_InteractedObject.Get()) {
        interacted->OnInteractionUpdate(*player);
    } else {
        m_InteractedObject = nullptr;  // it destroyed itself: forget it
    }
}

void PlayerInteraction::UpdateTarget(Vardex::Player& player) {
    const engine::Camera* camera = m_WorldCamera.Get();
    // Without a world camera the component's own transform serves as the eye.
    const engine::Transform& view = camera ? camera->GetTransform() : GetTransform();
    const Vector3 p = view.Position();
    const Vector3 f = view.Forward();

    engine::Physics::OverlapSphereNonAlloc(p, m_InteractionDistance, m_Candidates, m_LayerMask,
                                           engine::QueryTriggerInteraction::Collide);
    float bestAngle = kNoAngle;
    engine::Collider* bestCollider = nullptr;
    InteractiveObject* bestObject = nullptr;
    for (engine::Collider* candidate : m_Candidates) {
        auto* object = candidate->GetComponent<InteractiveObject>();
        if (!object) continue;
        const Vector3 toObject = object->GetTransform().Position() - p;
        const Vector3 end = p + toObject + toObject.Normalized() * kLineOvershoot;
        engine::RaycastHit hit;
        // The first thing the line meets must be the candidate itself, so another collider on
        // m_LayerMask in between rules it out; colliders on other layers do not block the view.
        if (!engine::Physics::Linecast(p, end, hit, m_LayerMask) || hit.collider.Get() != candidate) continue;
        const float angle = Vector3::Angle(f, toObject);
        if (angle < bestAngle) {
            bestAngle = angle;
            bestCollider = candidate;
            bestObject = object;
        }
    }

    const std::shared_ptr<RaycastData> previous = player.RaycastData.Get();
    // A previous target that destroyed itself reads as gone: its collider and object are null.
    engine::Collider* previousCollider = previous ? previous->Collider() : nullptr;
    InteractiveObject* previousObject = previous ? previous->InteractiveObject() : nullptr;

    // Passing this test means a candidate was found, because kNoAngle (1000) exceeds the limit;
    // bestCollider and bestObject are therefore set here.
    if (bestAngle < m_MaxInteractionAngle) {
        // While the same collider stays targeted the old RaycastData is kept, along with the
        // interactive flag it took when it was created.
        if (previous && previousCollider == bestCollider) return;
        auto data = std::make_shared<RaycastData>(bestCollider, bestObject);
        player.RaycastData.Set(data);
        if (previous && data->IsInteractive() && bestObject != previousObject)
            bestObject->OnRaycastStart(player);
        else if (data->IsInteractive())
            bestObject->OnRaycastUpdate(player);
        else if (previousObject)
            previousObject->OnRaycastEnd(player);
    } else if (bestAngle > m_MaxInteractionAngle) {
        player.RaycastData.Set(nullptr);
        if (previous && previous->IsInteractive()) previous->InteractiveObject()->OnRaycastEnd(player);
    }
}

void PlayerInteraction::OnInteractChanged(bool wantsToInteract) {
    Vardex::Player* player = Player();
    if (!player) return;
    // The press and release edges come from comparing the previous value with the new one passed
    // in.
    const bool wanted = player->WantsToInteract.PrevVal();
    if (!wanted && wantsToInteract) {
        const std::shared_ptr<RaycastData> data = player->RaycastData.Get();
        if (data && data->IsInteractive()) {
            // Stored before the call, so InteractedObject() already returns the object during
            // OnInteractionStart.
            m_InteractedObject = data->InteractiveObject();
            data->InteractiveObject()->OnInteractionStart(*player);
        }
    } else if (wanted && !wantsToInteract) {
        // The pointer is taken out before the Ref is cleared, so InteractedObject() is already
        // null during OnInteractionEnd.
        InteractiveObject* interacted = m_InteractedObject.Get();
        m_InteractedObject = nullptr;
        if (interacted) interacted->OnInteractionEnd(*player);
    }
}

}  // namespace Vardex
