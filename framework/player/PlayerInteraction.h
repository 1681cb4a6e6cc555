#pragma once
// Finds the interactive object the player looks at and drives its calls: every frame the nearest object
// in view (within m_InteractionDistance and m_MaxInteractionAngle of the camera's forward direction, and
// not hidden behind anything) becomes the player's RaycastData and hears OnRaycastStart / Update / End;
// the interact button starts, updates and ends an interaction with it. Releasing the button ends the
// interaction even if the player looked away meanwhile.
//
// Every object is held by Ref and checked before each call: an object that destroyed itself (a pickup
// taken) is forgotten instead of being called.

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "framework/core/PlayerComponent.h"
#include "framework/items/InteractiveObject.h"
#include "framework/player/RaycastData.h"

namespace Vardex {

class PlayerInteraction : public PlayerComponent {
public:
    // The line to a candidate ends this far beyond its position, so it reaches the object's collider.
    static constexpr float kLineOvershoot = 0.05f;

    engine::Ref<engine::Camera> m_WorldCamera;
    float m_InteractionDistance = 2.0f;
    float m_MaxInteractionAngle = 30.0f;  // 0 to 60 degrees
    int m_LayerMask = engine::Physics::DefaultRaycastLayers;

    // The object being interacted with, or null.
    InteractiveObject* InteractedObject() const { return m_InteractedObject.Get(); }

    void Start() override;
    void Update() override;

private:
    void UpdateTarget(Vardex::Player& player);
    void OnInteractChanged(bool wantsToInteract);

    engine::Ref<InteractiveObject> m_InteractedObject;
    std::vector<engine::Collider*> m_Candidates;
};

}  // namespace Vardex
