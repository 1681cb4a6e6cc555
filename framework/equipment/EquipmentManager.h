#pragma once
// The player's equipment: it answers the player's equipment attempts and activities (hold an item, use,
// aim, reload, fire mode, arms, swap, destroy), times the change from one held item to the next, zooms
// the world camera for aiming and keeps an audio source that outlives item changes. Handler 0 holds and
// uses the items; every handler gets the arms skin.
//
//   player->EquipItem.Try(pistol, false);   // the old item unwields now, the pistol wields after its time
//   player->UseOnce.Try();                  // refused while the change runs
//
// It also installs the stamina-per-use hook of the vitals and the use-buffer hook of the input.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "framework/core/PlayerComponent.h"
#include "framework/core/SoundPlayer.h"
#include "framework/items/SaveableItem.h"
#include "framework/player/FirstPersonCamera.h"
#include "framework/player/MouseLook.h"

namespace Vardex {

class EquipmentHandler;
class EquipmentItem;

class EquipmentManager : public PlayerComponent {
public:
    struct EquippableCategories {
        std::string Category;
        // Stored; nothing reads it.
        float MovementSpeedMultiplier = 1.0f;
    };

    engine::Ref<FirstPersonCamera> m_WorldCamera;
    engine::Ref<engine::Camera> m_ViewCamera;
    engine::Ref<Vardex::MouseLook> m_Mouselook;
    bool m_ReloadWhileRunning = false;
    bool m_AimWhileReloading = false;
    bool m_AutoReload = true;
    bool m_ReloadIfDryFire = true;
    int m_ArmsIndex = 0;
    float m_FOVSetSpeed = 30.0f;
    float m_NormalFOV = 75.0f;
    float m_AimFOV = 45.0f;
    float m_AimPlayerSpeedMultiplier = 0.8f;
    std::vector<engine::Ref<EquipmentHandler>> m_EquipmentHandlers;
    std::vector<EquippableCategories> m_EquipableCategories;

    engine::Camera* WorldCamera() const;
    engine::Camera* ViewCamera() const { return m_ViewCamera.Get(); }
    Vardex::MouseLook* MouseLook() const { return m_Mouselook.Get(); }
    bool AutoReload() const { return m_AutoReload; }
    bool WaitingToWield() const { return m_WaitingToWield; }
    int ArmsIndex() const { return m_ArmsIndex; }

    void PlayPersistentAudio(SoundPlayer& sound, float volume, ItemSelection::Method method);
    void PlayPersistentAudio(const engine::AudioClipPtr& clip, float volume);
    // Re-holds the equipped item at once (for restoring a saved state).
    void OnLoad();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    EquipmentHandler* MainHandler() const;
    EquipmentItem* HeldItem() const;
    bool Try_HoldItem(const std::shared_ptr<SaveableItem>& item, const bool& instantly);
    bool Try_DestroyHeldItem(const float& delay);
    void DestroyHeldItem();
    bool Try_SwapItems(const std::shared_ptr<SaveableItem>& item);
    bool IsSwappable(const std::shared_ptr<SaveableItem>& item);
    bool Try_ChangeFireMode();
    bool Try_ChangeArms();
    bool Try_UseOnce() { return Try_Use(false); }
    bool Try_UseContinuously() { return Try_Use(true); }
    bool Try_Use(bool continuously);
    bool TryStart_Aim();
    void OnStop_Aim();
    bool TryStart_Reload();
    void OnStop_Reload();
    void OnChanged_IsCloseToAnObject(bool close);
    // Keeps the attempts' last execution times written when no one else listens.
    void OnItemUsed() {}
    void Wield();
    void WatchReload();
    void StartFieldOfView(float target);
    void StepFieldOfView();

    engine::Ref<engine::AudioSource> m_PersistentAudioSource;
    float m_NextTimeCanWield = 0.0f;
    bool m_WaitingToWield = false;
    bool m_FOVSetterRunning = false;
    float m_FOVTarget = 0.0f;
    bool m_ReportedReloadWithoutItem = false;
    std::shared_ptr<SaveableItem> m_ItemToDestroy;
    float m_DestroyTime = 0.0f;
    std::unordered_map<std::string, float> m_EquipableItemsCategories;
};

}  // namespace Vardex
