#pragma once
// Keeps a weapon's animated model true to its ammunition, on the weapon's object: the visible cartridges
// (one per BulletOffsets entry, each on the rig's bullet bone of the same index) show spent as rounds are
// fired and full again during a reload, and moving parts (a slide, a bolt) hold an offset pose while the
// weapon is empty. Only cartridges that exist are touched: a magazine larger than the visible cartridges
// changes the first ones only, and an offset without a bullet bone makes no cartridge (with a warning).
//
// With FakeExtraCartridges the model shows one cartridge standing for the whole magazine: it shows spent
// only when the magazine is empty and full again after a reload.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "framework/core/FPEquipmentComponent.h"
#include "framework/equipment/AnimatedBoneOffset.h"
#include "framework/equipment/EquipmentItem.h"

namespace Vardex {

class CartridgeObject;

enum class CartridgeChangeMethod {
    DisableBulletMesh = 0,
    DisableWholeCartridge = 1,
    Mixed = 2,
    ChangeCartridgeMesh = 3
};

class CartridgeCorrector {
public:
    Vardex::CartridgeChangeMethod CartridgeChangeMethod = Vardex::CartridgeChangeMethod::ChangeCartridgeMesh;
    bool ChangeCartridgeWhileFiring = false;
    float ChangeCartridgeDelay = 0.0f;
    // A template with a CartridgeObject.
    engine::Ref<engine::GameObject> Cartridge;
    bool FakeExtraCartridges = false;
    std::vector<engine::Vector3> BulletOffsets;  // one cartridge each, local to its bullet bone
    engine::Vector3 BulletsRotation;             // degrees
    float CassingDelay = 0.5f;
    float CartridgeDelay = 1.0f;
    float DisableAllCartridgesDelay = 0.6f;
};

class MovingPart {
public:
    std::string BoneName;
    engine::Vector3 EmptyPosition;                  // offsets while the weapon is empty
    engine::Vector3 EmptyRotation;                  // degrees
    engine::Ref<engine::Transform> MovingPartBone;  // found by name at start
    engine::Vector3 OriginalPosition;
    engine::Vector3 OriginalRotation;
    AnimatedBoneOffset Offset;
};

class MovingPartsCorrector {
public:
    float MoveToEmptyPosDelay = 0.1f;
    std::vector<MovingPart> MovingParts;
};

class EquipmentCorrector : public FPEquipmentComponent {
public:
    CartridgeCorrector m_CartridgeCorrector;
    MovingPartsCorrector m_MovingPartsCorrector;

    bool WeaponIsEmpty() const noexcept { return m_WeaponIsEmpty; }
    // Null where an offset had no bullet bone.
    CartridgeObject* Cartridge(int index) const;
    int CartridgeCount() const { return static_cast<int>(m_Cartridges.size()); }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

protected:
    virtual void OnAmmoChanged(AmmoInfo info);
    virtual void OnReloadStart();
    // This handler's item is the one the player is using.
    bool IsActiveItem();
    EquipmentItem* Item() const { return m_Item.Get(); }

    std::vector<engine::Ref<CartridgeObject>> m_Cartridges;
    bool m_WeaponIsEmpty = false;

private:
    // Fired: spent as the method says. Unloaded: spent at a reload's start (only methods that hide
    // something). Hidden: cartridge and bullet hidden. Loaded: full again as the method says. Shown:
    // cartridge and bullet shown (after a partial reload) or the own mesh back.
    enum class Look { Fired, Unloaded, Hidden, Loaded, Shown };
    // The first `count` cartridges (as many as exist) get the look.
    void SetLook(int count, Look look);
    void SetLook(CartridgeObject& cartridge, Look look) const;
    engine::Routine ShowSpentCartridge(AmmoInfo info);
    engine::Routine MarkEmpty();
    engine::Routine RefillCartridges(AmmoInfo info);
    int MagazineSize() const;

    engine::Ref<EquipmentItem> m_Item;
    engine::Ref<engine::Behaviour> m_ListenedPlayer;
};

}  // namespace Vardex
