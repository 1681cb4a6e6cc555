#pragma once
// Moves the held item in the view: one position and one rotation spring on a pivot above the item model.
// Every physics step the current motion state's offset, bob, sway and noise are summed into forces and
// the springs step; every frame they write the pivot. Steps, jumps, landings and the state changes kick
// the springs; weapons add their recoil through PositionSpring() and RotationSpring().
//
// The rig needs descendants named "Pivot" and "Model"; the handler puts a "Root" above the pivot.

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "framework/core/PlayerComponent.h"
#include "framework/equipment/EquipmentPhysics.h"
#include "framework/player/Spring.h"

namespace Vardex {

class EquipmentHandler;

class EquipmentPhysicsHandler : public PlayerComponent {
public:
    struct GeneralSettings {
        float SpringLerpSpeed = 25.0f;
        float PositionBobOffset = 0.0f;
        float RotationBobOffset = 0.5f;
        float SpringForceMultiplier = 1.0f;
    };

    // Squared speeds above this count as moving for the state choice and the steps.
    static constexpr float kMovingSqrSpeed = 0.2f;
    // Vertical speeds below this do not sway the item.
    static constexpr float kFallSwaySpeed = 1.5f;

    GeneralSettings m_GeneralSettings;
    float m_VisualizationSpeed = 4.0f;

    Spring& PositionSpring() { return m_PositionSpring; }
    Spring& RotationSpring() { return m_RotationSpring; }
    const EquipmentMotionState* CurrentState() const { return m_CurrentState; }
    const engine::Vector2& LookInput() const { return m_LookInput; }
    engine::Transform* Pivot() const { return m_Pivot.Get(); }
    engine::Transform* Root() const { return m_Root.Get(); }
    // Forces a state for a preview (null returns to the normal choice) at a bob speed.
    void SetStateToVisualize(const EquipmentMotionState* state, float speed);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnSelected(bool selected);
    void OnItemChanged();
    void ResetMotion();
    void MakeSprings();
    const EquipmentMotionState* ChooseState(Vardex::Player& player) const;
    void EnterState(const EquipmentMotionState* state);
    void AddOffset(Vardex::Player& player, float dt);
    void AddBob(Vardex::Player& player, float dt);
    void AddSway(Vardex::Player& player, float dt);
    void AddNoise();
    void ApplyStepForce();
    void OnMoveCycleEnded();
    void OnJumpStart();
    void OnFallImpact(float impactSpeed);
    void OnUseEnd();

    Spring m_PositionSpring;
    Spring m_RotationSpring;
    engine::Ref<EquipmentHandler> m_FPHandler;
    engine::Ref<engine::Transform> m_Pivot;
    engine::Ref<engine::Transform> m_Model;
    engine::Ref<engine::Transform> m_Root;
    engine::Vector3 m_OriginalRootPosition;
    engine::Quaternion m_OriginalRootRotation = engine::Quaternion::identity;
    engine::Vector3 m_ModelOriginalPos;
    engine::Vector2 m_LookInput;
    engine::Vector3 m_SwayVelocity;
    const EquipmentMotionState* m_CurrentState = nullptr;
    engine::Ref<EquipmentPhysics> m_EquipmentPhysics;
    float m_ChangeToDefaultOffestTime = 0.0f;
    float m_LerpedOffset = 0.0f;
    engine::Vector3 m_StatePosition;
    engine::Vector3 m_StateRotation;
    bool m_LastFootDown = false;
    float m_CurrentBobParam = 0.0f;
    const EquipmentMotionState* m_StateToVisualize = nullptr;
    bool m_FirstStepTriggered = false;
    bool m_Ready = false;
};

}  // namespace Vardex
