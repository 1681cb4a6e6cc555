#pragma once
// The first-person rig under the camera: it owns the held item's instance (made from the first-person
// item database), the arm and item renderers, the delayed sounds and camera forces of wields and shots,
// and UsingItem, the activity that marks the item as in use. The EquipmentManager above it decides when
// to wield; equipment items call back here to play sounds and forces.
//
//   handler->PlaySounds(m_BaseAudio.EquipSounds);      // each after its own delay
//   handler->ItemUsed.AddListener({this, &Crosshair::OnItemUsed});

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "framework/core/Activity.h"
#include "framework/core/LightEffect.h"
#include "framework/core/Message.h"
#include "framework/core/PlayerComponent.h"
#include "framework/equipment/DelayedSound.h"
#include "framework/equipment/EquipmentItem.h"
#include "framework/player/QueuedCameraForce.h"

namespace Vardex {

class EquipmentManager;
class EquipmentPhysicsHandler;

class EquipmentHandler : public PlayerComponent {
public:
    struct BaseSettings {
        engine::Ref<engine::Animator> AnimController;
        engine::Ref<engine::Transform> AccesoryParent;
        engine::Ref<engine::SkinnedMeshRenderer> Item;
        engine::Ref<engine::SkinnedMeshRenderer> RightArm;
        engine::Ref<engine::SkinnedMeshRenderer> LeftArm;
    };
    struct EquipmentSettings {
        engine::Vector3 OriginalLightPosition;
        engine::Ref<engine::Transform> Armature;
        engine::Ref<engine::Transform> Muzzle;
        engine::Ref<engine::Transform> CasingEjection;
        engine::Ref<engine::Transform> MagazineEjection;
        std::vector<engine::Ref<engine::Transform>> BulletBones;
        engine::Ref<Vardex::LightEffect> LightEffect;
    };

    // True after an item is wielded, false after it is unwielded.
    Message<bool> OnSelected;
    // (used, continuously) after every use attempt that reached the item.
    Message<bool, bool> ItemUsed;
    Message<bool> Reloading;
    Activity UsingItem;

    BaseSettings m_BaseSettings;
    EquipmentSettings m_EquipmentSettings;

    EquipmentPhysicsHandler* PhysicsHandler() const;
    Vardex::EquipmentManager* EquipmentManager() const;
    const std::shared_ptr<SaveableItem>& CurrentlyAttachedItem() const { return m_CurrentlyAttachedItem; }
    EquipmentItem* CurrentItem() const { return m_CurrentItem.Get(); }
    engine::Transform* ItemModelTransform() const;
    // The held item's transform, or this rig's own without one.
    engine::Transform& ItemTransform() const;
    engine::Animator* Animator() const { return m_BaseSettings.AnimController.Get(); }
    float LastChangeItemTime() const { return m_LastChangeItemTime; }
    void SetLastChangeItemTime(float time) { m_LastChangeItemTime = time; }
    EquipmentSettings EquipSettings() const { return m_EquipmentSettings; }
    engine::AudioSource* AudioSource() const { return m_AudioSource.Get(); }

    void PlayAudio(SoundPlayer& sound, float volume = 1.0f,
                   ItemSelection::Method method = ItemSelection::Method::RandomExcludeLast);
    void PlayDelayedSound(const DelayedSound& sound);
    void PlaySounds(const std::vector<DelayedSound>& sounds);
    void PlayCameraForce(const DelayedCameraForce& force);
    void PlayCameraForces(const std::vector<DelayedCameraForce>& forces);
    void ClearDelayedSounds() { m_QueuedSounds.clear(); }
    void ClearDelayedCamForces() { m_QueuedCamForces.clear(); }
    int QueuedSoundCount() const { return static_cast<int>(m_QueuedSounds.size()); }
    int QueuedCameraForceCount() const { return static_cast<int>(m_QueuedCamForces.size()); }

    bool TryUseOnce(engine::Camera* camera);
    bool TryUseContinuously(engine::Camera* camera);
    virtual void WieldItem(const std::shared_ptr<SaveableItem>& item);
    void UnwieldItem();
    void UpdateFirstPersonArms(int index);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

protected:
    virtual void InstantiateItem(const std::string& name);

private:
    bool FinishUse(bool used, bool continuously);
    void OnContainerChanged();
    void PlayDueSounds(float now);
    void PlayDueCameraForces(float now);
    void EndUseWhenIdle(float now);

    float m_LastChangeItemTime = 0.0f;
    engine::Ref<engine::GameObject> m_CurrentAccesory;
    engine::Ref<EquipmentItem> m_CurrentItem;
    std::shared_ptr<SaveableItem> m_CurrentlyAttachedItem;
    engine::Ref<engine::AudioSource> m_AudioSource;
    std::vector<QueuedSound> m_QueuedSounds;
    std::vector<QueuedCameraForce> m_QueuedCamForces;
    engine::Ref<EquipmentPhysicsHandler> m_ItemPhysicsHandler;
    engine::Ref<Vardex::EquipmentManager> m_EquipmentManager;
    engine::Ref<engine::Behaviour> m_ListenedInventory;
};

}  // namespace Vardex
