/*
 * Turns ammunition changes and reload starts into delayed changes of the weapon model. Start finds
 * the bones, adds the listeners and creates the cartridges; the listeners then start routines that
 * wait out the configured delays before changing a look or the empty flag. LateUpdate reads that
 * flag each frame to lay the empty pose over the moving parts or take it off. Cartridges are spent
 * from index 0 upwards, which the index arithmetic in the routines relies on.
 */
#include "framework/equipment/EquipmentCorrector.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Lifetime.h"
#include "framework/core/Extensions.h"
#include "framework/core/Player.h"
#include "framework/equipment/CartridgeObject.h"
#include "framework/equipment/EquipmentHandler.h"

namespace Vardex {

// Null also for an index outside the list, so callers can pass a computed index and test only the
// result.
CartridgeObject* EquipmentCorrector::Cartridge(int index) const {
    return index >= 0 && index < CartridgeCount() ? m_Cartridges[static_cast<std::size_t>(index)].Get()
                                                  : nullptr;
}

int EquipmentCorrector::MagazineSize() const {
    return m_Item ? m_Item->m_Ammo.Settings.MagazineSize : 0;
}

bool EquipmentCorrector::IsActiveItem() {
    const Vardex::Player* player = Player();
    EquipmentHandler* handler = EHandler();
    return player && handler && handler->CurrentItem() &&
           player->ActiveEquipmentItem.Get().Get() == handler->CurrentItem();
}

void EquipmentCorrector::Start() {
    EquipmentHandler* handler = EHandler();
    engine::Transform* armature = handler ? handler->m_EquipmentSettings.Armature.Get() : nullptr;
    for (MovingPart& part : m_MovingPartsCorrector.MovingParts)
        part.MovingPartBone = armature ? Extensions::FindDeepChild(*armature, part.BoneName) : nullptr;

    m_Item = GetComponentInParent<EquipmentItem>(true);
    if (EquipmentItem* item = m_Item.Get())
        item->CurrentAmmoInfo.AddChangeListener({this, &EquipmentCorrector::OnAmmoChanged});
    if (Vardex::Player* player = Player()) {
        player->Reload.AddStartListener({this, &EquipmentCorrector::OnReloadStart});
        m_ListenedPlayer = player;
    }
    // The listener hears only later changes, so the starting ammunition is passed in by hand.
    if (m_Item) OnAmmoChanged(m_Item->CurrentAmmoInfo.Get());

    const CartridgeCorrector& settings = m_CartridgeCorrector;
    if (!settings.Cartridge || !handler) return;
    const auto& bones = handler->m_EquipmentSettings.BulletBones;
    m_Cartridges.reserve(settings.BulletOffsets.size());
    for (std::size_t i = 0; i < settings.BulletOffsets.size(); ++i) {
        engine::Transform* bone = i < bones.size() ? bones[i].Get() : nullptr;
        if (!bone) {
            engine::Debug::LogWarning(GetGameObject().Name() + ": no bullet bone for cartridge " +
                                      std::to_string(i) + ", it is left out");
            // The empty entry keeps list index, offset index and bone index the same for the
            // cartridges that follow.
            m_Cartridges.emplace_back();
            continue;
        }
        engine::GameObject* instance = engine::Instantiate(settings.Cartridge.Get(), bone);
        auto* cartridge = instance ? instance->GetComponent<CartridgeObject>() : nullptr;
        if (instance) {
            instance->GetTransform().SetLocalPosition(settings.BulletOffsets[i]);
            instance->GetTransform().SetLocalEulerAngles(settings.BulletsRotation);
        }
        m_Cartridges.emplace_back(cartridge);
    }
}

void EquipmentCorrector::OnDestroy() {
    if (EquipmentItem* item = m_Item.Get())
        item->CurrentAmmoInfo.RemoveChangeListener({this, &EquipmentCorrector::OnAmmoChanged});
    // Uses the player remembered at start, so the listener is removed from the same object it was
    // added to.
    if (auto* player = static_cast<Vardex::Player*>(m_ListenedPlayer.Get()))
        player->Reload.RemoveStartListener({this, &EquipmentCorrector::OnReloadStart});
}

void EquipmentCorrector::SetLook(CartridgeObject& cartridge, Look look) const {
    const CartridgeChangeMethod method = m_CartridgeCorrector.CartridgeChangeMethod;
    switch (look) {
        // Mixed takes the last branch with DisableBulletMesh: firing hides the bullet and leaves
        // the case visible.
        case Look::Fired:
            if (method == CartridgeChangeMethod::DisableWholeCartridge)
                cartridge.ChangeCartridgeState(false);
            else if (method == CartridgeChangeMethod::ChangeCartridgeMesh)
                cartridge.ChangeCartridgeMesh(false);
            else
                cartridge.ChangeBulletState(false);
            break;
        // Mixed and ChangeCartridgeMesh change nothing here.
        case Look::Unloaded:
            if (method == CartridgeChangeMethod::DisableWholeCartridge) cartridge.ChangeCartridgeState(false);
            if (method == CartridgeChangeMethod::DisableBulletMesh) cartridge.ChangeBulletState(false);
            break;
        case Look::Hidden:
            cartridge.ChangeCartridgeState(false);
            cartridge.ChangeBulletState(false);
            break;
        case Look::Loaded:
            if (method == CartridgeChangeMethod::ChangeCartridgeMesh)
                cartridge.ChangeCartridgeMesh(true);
            else if (method == CartridgeChangeMethod::Mixed)
                SetLook(cartridge, Look::Shown);
            else if (method == CartridgeChangeMethod::DisableWholeCartridge)
                cartridge.ChangeCartridgeState(true);
            else
                cartridge.ChangeBulletState(true);
            break;
        // Switches both parts on, because Hidden switched both off; showing the bullet alone would
        // leave the cartridge object inactive.
        case Look::Shown:
            if (method == CartridgeChangeMethod::ChangeCartridgeMesh) {
                cartridge.ChangeCartridgeMesh(true);
            } else {
                cartridge.ChangeCartridgeState(true);
                cartridge.ChangeBulletState(true);
            }
            break;
    }
}

void EquipmentCorrector::SetLook(int count, Look look) {
    // Limits the count to the existing cartridges; a zero or negative count changes nothing.
    const int last = std::min(count, CartridgeCount());
    for (int i = 0; i < last; ++i)
        if (CartridgeObject* cartridge = Cartridge(i)) SetLook(*cartridge, look);
}

void EquipmentCorrector::OnAmmoChanged(AmmoInfo info) {
    // This switch holds back the empty pose as well as the spent cartridges.
    if (!m_CartridgeCorrector.ChangeCartridgeWhileFiring || !m_Item) return;
    const int previous = m_Item->CurrentAmmoInfo.GetPreviousValue().CurrentInMagazine;
    // A magazine that was full and still is has fired nothing, as when only the storage count
    // changed.
    if (!(info.CurrentInMagazine == previous && info.CurrentInMagazine == MagazineSize()))
        StartRoutine([this, info]() { return ShowSpentCartridge(info); }, "SpentCartridge");
    if (info.CurrentInMagazine <= 0) StartRoutine([this]() { return MarkEmpty(); }, "MarkEmpty");
}

engine::Routine EquipmentCorrector::ShowSpentCartridge(AmmoInfo info) {
    co_await engine::Seconds{m_CartridgeCorrector.ChangeCartridgeDelay};
    const bool fake = m_CartridgeCorrector.FakeExtraCartridges;
    if ((fake && info.CurrentInMagazine > 0) || !m_CartridgeCorrector.Cartridge) co_return;
    // With a magazine of 6 and 5 rounds left, k is 1 and cartridge 0 shows spent; at 4 left it is
    // cartridge 1. A full magazine gives 0 and touches none.
    const int k = fake ? 1 : MagazineSize() - info.CurrentInMagazine;
    if (CartridgeObject* cartridge = k > 0 ? Cartridge(k - 1) : nullptr) SetLook(*cartridge, Look::Fired);
}

engine::Routine EquipmentCorrector::MarkEmpty() {
    co_await engine::Seconds{m_MovingPartsCorrector.MoveToEmptyPosDelay};
    const Vardex::Player* player = Player();
    // Checked after the wait, since a reload may have begun meanwhile and already cleared the
    // flag; setting it again would bring the empty pose back during the reload.
    if (!(player && player->Reload.Active())) m_WeaponIsEmpty = true;
}

void EquipmentCorrector::OnReloadStart() {
    // Cleared before the active item test, so any reload start of the player ends the empty pose.
    m_WeaponIsEmpty = false;
    if (IsActiveItem() && CartridgeCount() > 0 && m_Item)
        StartRoutine([this, info = m_Item->CurrentAmmoInfo.Get()]() { return RefillCartridges(info); },
                     "RefillCartridges");
}

// Works from the ammunition copied when the reload started, so rounds moved into the magazine
// during the waits do not alter the counts.
engine::Routine EquipmentCorrector::RefillCartridges(AmmoInfo info) {
    const CartridgeCorrector& s = m_CartridgeCorrector;
    const int size = MagazineSize();
    if (s.FakeExtraCartridges) {
        if (info.CurrentInMagazine > 0) co_return;
        co_await engine::Seconds{s.CartridgeDelay};
        SetLook(1, Look::Loaded);
        co_return;
    }
    // The number of rounds missing: a magazine of 6 holding 2 refills the first 4 cartridges.
    int n = size - info.CurrentInMagazine;
    bool enough = true;
    const bool mixed = s.CartridgeChangeMethod == CartridgeChangeMethod::Mixed;
    // Mixed with too little storage for a whole magazine: with size 6, 2 loaded and 3 stored, the
    // first 4 cartridges are hidden and 3 of them shown later. Together with the 2 never hidden, 5
    // are visible.
    if (mixed && (info.CurrentInStorage < size || info.CurrentInStorage < info.CurrentInMagazine)) {
        co_await engine::Seconds{s.DisableAllCartridgesDelay};
        enough = false;
        n = info.CurrentInStorage;
        SetLook(size - info.CurrentInMagazine, Look::Hidden);
    } else if (mixed) {
        // With enough storage, Mixed refreshes the whole magazine, not just the missing rounds.
        n = size;
    }
    // Needed only when firing left the cartridges looking full; they turn spent here, before the
    // refill.
    if (enough && !s.ChangeCartridgeWhileFiring) {
        co_await engine::Seconds{s.CassingDelay};
        SetLook(n, Look::Unloaded);
    }
    // Subtracts the wait already spent on hiding, so with 1.0 and 0.6 the remaining 0.4 still ends
    // 1.0 seconds after the start. The CassingDelay wait is not subtracted and comes on top.
    co_await engine::Seconds{s.CartridgeDelay - (enough ? 0.0f : s.DisableAllCartridgesDelay)};
    SetLook(n, enough ? Look::Loaded : Look::Shown);
}

// Runs every frame because an animated bone gets a new pose each time. Putting the weapon away
// also takes the offset off, while the empty flag stays set for its return.
void EquipmentCorrector::LateUpdate() {
    const bool offset = m_WeaponIsEmpty && IsActiveItem();
    for (MovingPart& part : m_MovingPartsCorrector.MovingParts) {
        engine::Transform* bone = part.MovingPartBone.Get();
        if (!bone) continue;
        if (offset)
            part.Offset.Apply(*bone, part.EmptyPosition, part.EmptyRotation);
        else
            part.Offset.Clear(*bone);
    }
}

}  // namespace Vardex
