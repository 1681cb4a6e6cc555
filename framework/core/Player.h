#pragma once
// The player's bus: a LivingEntity with the members that input, movement, camera, equipment and the user
// interface share. Input sets MoveInput and LookInput and starts activities (Run, Crouch, Jump, Aim,
// Reload ...); movement approves them and sets MoveCycle; equipment installs the tryers of the item
// attempts. Every member starts as the table of the player's bus says: stamina 100, speed factor 1,
// everything else zero, false, nothing or inactive.
//
// Item and equipment payloads are classes of later modules (framework/items, equipment, player) and are
// only named here: SaveableItem is held by std::shared_ptr, EquipmentItem by Ref, RaycastData by
// std::shared_ptr; "nothing" is an empty pointer.

#include <memory>

#include "engine/math/Vector2.h"
#include "framework/core/Activity.h"
#include "framework/core/LivingEntity.h"

namespace Vardex {

class RaycastData;        // framework/player
class FirstPersonCamera;  // framework/player
class EquipmentItem;      // framework/equipment
class SaveableItem;       // framework/items

class Player : public LivingEntity {
public:
    static constexpr float kMaxStamina = 100.0f;

    Value<float> MovementSpeedFactor{1.0f};
    // Progress of the current step, 0 to 1.
    Value<float> MoveCycle;
    Message<> MoveCycleEnded;
    Value<std::shared_ptr<Vardex::RaycastData>> RaycastData;
    Value<bool> WantsToInteract{false};
    Value<bool> ObjectInProximity{false};
    // Started and stopped by force only.
    Activity Pause;
    Value<bool> ViewLocked{false};
    Value<float> Stamina{kMaxStamina};
    // x strafe, y forward, each -1 to 1.
    Value<engine::Vector2> MoveInput;
    // This frame's look: x yaw, y pitch.
    Value<engine::Vector2> LookInput;
    Value<float> ScrollValue;
    Value<std::shared_ptr<SaveableItem>> EquippedItem;
    Value<engine::Ref<EquipmentItem>> ActiveEquipmentItem;
    // Hold this item (the flag: instantly).
    Attempt<std::shared_ptr<SaveableItem>, bool> EquipItem;
    // Destroy the held item after this many seconds.
    Attempt<float> DestroyEquippedItem;
    Attempt<std::shared_ptr<SaveableItem>> SwapItems;
    // A question: could the held item be swapped for this one?
    Attempt<std::shared_ptr<SaveableItem>> ItemIsSwappable;
    Attempt<> UseOnce;
    Attempt<> UseContinuously;
    Attempt<> ChangeFireMode;
    Attempt<> ChangeArms;
    Activity Walk;
    Activity Run;
    Activity Crouch;
    Activity Jump;
    Activity Aim;
    Activity Reload;
    Activity Healing;
    Activity Swimming;
    Activity OnLadder;

    // A FirstPersonCamera (framework/player), held through its behaviour base.
    engine::Ref<engine::Behaviour> m_Camera;

    // Include framework/player/FirstPersonCamera.h to call it.
    template <class T = FirstPersonCamera>
    T* Camera() const {
        return static_cast<T*>(m_Camera.Get());
    }
};

}  // namespace Vardex
