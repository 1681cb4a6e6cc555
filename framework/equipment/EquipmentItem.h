#pragma once
// The base of everything the first-person player can hold (guns, melee weapons, throwables, fists,
// healing items): the settings every held item has, the hooks the equipment manager calls (use, reload,
// aim, fire mode, wield and unwield) and the ammunition bookkeeping shared by weapons. A concrete item
// overrides only the hooks it needs; the base answers "no" to use, reload and fire mode.
//
// An item that needs ammunition keeps its magazine in the held item's "Ammo" property. An item without
// that property counts as an empty magazine: it is reported once at wield and its adjustments are skipped.

#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "framework/core/FPEquipmentComponent.h"
#include "framework/core/SoundPlayer.h"
#include "framework/core/Value.h"
#include "framework/equipment/DelayedSound.h"
#include "framework/items/ItemProperty.h"
#include "framework/items/SaveableItem.h"
#include "framework/player/CameraHeadBob.h"
#include "framework/player/DelayedCameraForce.h"

namespace Vardex {

class EquipmentHandler;

struct AmmoInfo {
    int CurrentInMagazine = 0;
    int CurrentInStorage = 0;
    bool operator==(const AmmoInfo&) const = default;
};

class EquipmentItem : public FPEquipmentComponent {
public:
    struct GeneralSettings {
        float FieldOfView = 45.0f;  // degrees, the view camera's while held
        bool EnableAiming = false;
        bool UseAimBlur = false;
        bool UseWhileAirborne = false;
        bool CanStopReloading = false;  // a use press may interrupt a reload
        float StaminaTakePerUse = 0.0f;
    };
    struct AnimationSettings {
        float EquipSpeed = 1.0f;
        float EquipTime = 0.6f;
        float UnequipSpeed = 1.0f;
        float UnequipTime = 0.5f;
    };
    struct AudioSettings {
        std::vector<DelayedSound> EquipSounds;
        SoundPlayer UnequipSounds;
    };
    struct CameraSettings {
        CameraHeadBob AimCamHeadbob;
        std::vector<DelayedCameraForce> EquipCamForces;
        std::vector<DelayedCameraForce> UnequipCamForces;
    };
    struct AmmoSettings {
        std::string AmmoItem;  // the ammunition's item name
        int MagazineSize = 0;
        int StorageSize = 0;  // the most rounds counted as reserve
    };
    struct AmmoSettingsModule {
        bool NeedAmmoToUse = false;
        AmmoSettings Settings;
    };

    Value<AmmoInfo> CurrentAmmoInfo;
    GeneralSettings m_GeneralSettings;
    AnimationSettings m_BaseAnimation;
    AudioSettings m_BaseAudio;
    CameraSettings m_BaseCamera;
    AmmoSettingsModule m_Ammo;
    float m_UseThreshold = 0.1f;

    virtual bool TryUseOnce(engine::Camera* camera) { return false; }
    virtual bool TryUseContinuously(engine::Camera* camera) { return false; }
    virtual bool TryStartReloading() { return false; }
    virtual bool IsDoneReloading() { return false; }
    virtual void OnReloadEnd() {}
    virtual bool CanAim() { return true; }
    virtual void OnAimStart();
    virtual void OnAimEnd();
    virtual bool ChangeFireMode() { return false; }
    virtual float GetTimeBetweenUses() { return m_UseThreshold; }
    virtual void OnUseStart() {}
    virtual void OnUseEnd() {}
    virtual void Wield(const std::shared_ptr<SaveableItem>& item);
    virtual void Unwield();

    bool EnableAiming() const { return m_GeneralSettings.EnableAiming; }
    void SetEnableAiming(bool enable) { m_GeneralSettings.EnableAiming = enable; }
    float FieldOfView() const { return m_GeneralSettings.FieldOfView; }
    float WieldTime() const { return m_BaseAnimation.EquipTime; }
    float UnWieldtime() const { return m_BaseAnimation.UnequipTime; }
    float StaminaTakePerUse() const { return m_GeneralSettings.StaminaTakePerUse; }
    bool UseAimBlur() const { return m_GeneralSettings.UseAimBlur; }
    bool UseWhileAirborne() const { return m_GeneralSettings.UseWhileAirborne; }
    bool CanStopReloading() const { return m_GeneralSettings.CanStopReloading; }
    bool NeedsAmmoToUse() const { return m_Ammo.NeedAmmoToUse; }
    bool UseClickBuffer() const { return m_UseClickBuffer; }
    const CameraHeadBob& AimCamHeadbob() const { return m_BaseCamera.AimCamHeadbob; }
    // The held item's "Ammo" property, null when it has none.
    const std::shared_ptr<ItemProperty::Value>& AmmoProperty() const { return m_AmmoProperty; }

    // Only while the item needs ammunition: the magazine (0 without an "Ammo" property) and the reserve.
    void UpdateAmmoInfo();
    // MagazineSize while an inventory item is held, else 100.
    int TryGetMagazineSize();
    // Rounds of the ammunition item in the ammunition pouches (where reloads draw them from).
    int GetAmmoCount();
    // From the ammunition pouches; the rounds taken.
    int GetAmmoFromInventory(int amount);
    // Into the storage containers; the rounds added.
    int AddAmmoToInventory(int amount);

protected:
    EquipmentHandler* Handler() const;

    float m_NextTimeCanUse = 0.0f;
    // Declared for items that wear; nothing reads it yet.
    std::shared_ptr<ItemProperty::Value> m_Durability;
    std::shared_ptr<ItemProperty::Value> m_AmmoProperty;
    int m_AmmoToAdd = 0;
    bool m_UseClickBuffer = false;
};

}  // namespace Vardex
