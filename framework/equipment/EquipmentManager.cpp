/*
 * Decides when the player may equip, use, aim, reload and swap items, and passes the accepted
 * actions to the first equipment handler. Awake registers these decisions as tryers and listeners
 * on the player's activities, so most methods here run when the player object asks. Switching
 * takes two steps: Try_HoldItem puts the old item away and sets a time, and Update calls Wield
 * once that time has passed. Update also ends reloads, carries out delayed destruction and moves
 * the field of view toward its target.
 */
#include "framework/equipment/EquipmentManager.h"

#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/core/AudioUtils.h"
#include "framework/core/PlayerVitals.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/equipment/FirstPersonArms.h"
#include "framework/items/Inventory.h"
#include "framework/player/FirstPersonCamera.h"
#include "framework/player/PlayerInput_PC.h"
#include "framework/player/PostProcessingManager.h"

namespace Vardex {

namespace {
float StaminaTakePerUse(const engine::Ref<EquipmentItem>& item) {
    return item ? item->StaminaTakePerUse() : 0.0f;
}
// A buffered click is worth keeping only if the magazine holds a round to fire.
bool CanBufferUse(const engine::Ref<EquipmentItem>& item) {
    return item && item->UseClickBuffer() && item->CurrentAmmoInfo.Get().CurrentInMagazine >= 1;
}
void DropHeldItem(Player& player, const std::shared_ptr<SaveableItem>& item) {
    if (auto* inventory = player.Inventory()) inventory->TryDropItem(item, true);
}
// The container and index of the slot that holds the item; null when no container holds it.
ItemContainerPtr ContainerOf(Inventory& inventory, const SaveableItemPtr& item, int& index) {
    for (const auto& container : inventory.Containers()) {
        // A negative position means this container does not hold the item. When none does, index
        // is left negative or unchanged and only the null result counts.
        index = container->GetPositionOfItem(item);
        if (index >= 0) return container;
    }
    return nullptr;
}
}  // namespace

engine::Camera* EquipmentManager::WorldCamera() const {
    auto* camera = m_WorldCamera.Get();
    return camera ? camera->RenderingCamera() : nullptr;
}

EquipmentHandler* EquipmentManager::MainHandler() const {
    return m_EquipmentHandlers.empty() ? nullptr : m_EquipmentHandlers.front().Get();
}

EquipmentItem* EquipmentManager::HeldItem() const {
    auto* handler = MainHandler();
    return handler ? handler->CurrentItem() : nullptr;
}

void EquipmentManager::Awake() {
    // These static hooks let the vitals and input code ask about the held item through plain
    // function pointers. OnDestroy clears them again.
    PlayerVitals::s_StaminaTakePerUse = &StaminaTakePerUse;
    PlayerInput_PC::s_CanBufferUse = &CanBufferUse;
    PlayerInput_PC::s_DropHeldItem = &DropHeldItem;

    if (auto* camera = WorldCamera()) camera->fieldOfView = m_NormalFOV;
    if (auto* camera = m_WorldCamera.Get()) camera->SetAimHeadBob(std::nullopt);
    if (auto* source = AudioUtils::CreateAudioSource("Persistent Audio Src", &GetTransform(),
                                                     engine::Vector3::zero, false, 1.0f, 1.0f)) {
        source->bypassEffects = source->bypassListenerEffects = source->bypassReverbZones = false;
        m_PersistentAudioSource = source;
    }
    auto* player = Player();
    // Without a player there is nothing to register on; the hooks and the audio source above are
    // set up regardless.
    if (!player) return;
    player->EquipItem.SetTryer({this, &EquipmentManager::Try_HoldItem});
    player->DestroyEquippedItem.SetTryer({this, &EquipmentManager::Try_DestroyHeldItem});
    player->SwapItems.SetTryer({this, &EquipmentManager::Try_SwapItems});
    player->ItemIsSwappable.SetTryer({this, &EquipmentManager::IsSwappable});
    player->ChangeFireMode.SetTryer({this, &EquipmentManager::Try_ChangeFireMode});
    player->ChangeArms.SetTryer({this, &EquipmentManager::Try_ChangeArms});
    player->UseOnce.SetTryer({this, &EquipmentManager::Try_UseOnce});
    player->UseContinuously.SetTryer({this, &EquipmentManager::Try_UseContinuously});
    player->UseOnce.AddListener({this, &EquipmentManager::OnItemUsed});
    player->UseContinuously.AddListener({this, &EquipmentManager::OnItemUsed});
    player->Aim.AddStartTryer({this, &EquipmentManager::TryStart_Aim});
    player->Aim.AddStopListener({this, &EquipmentManager::OnStop_Aim});
    player->Reload.AddStartTryer({this, &EquipmentManager::TryStart_Reload});
    player->Reload.AddStopListener({this, &EquipmentManager::OnStop_Reload});
    player->ObjectInProximity.AddChangeListener({this, &EquipmentManager::OnChanged_IsCloseToAnObject});
}

void EquipmentManager::Start() {
    // The first wield is made directly, without the unequip delay that a switch goes through.
    if (Player() && MainHandler()) Wield();
    // IsSwappable looks item categories up in this table.
    for (const auto& category : m_EquipableCategories)
        m_EquipableItemsCategories.emplace(category.Category, category.MovementSpeedMultiplier);
    for (const auto& handler : m_EquipmentHandlers)
        if (handler) handler->UpdateFirstPersonArms(m_ArmsIndex);
}

void EquipmentManager::OnDestroy() {
    // Each hook is cleared only if it still points to the function here, so a different one
    // installed since then is left alone.
    if (PlayerVitals::s_StaminaTakePerUse == &StaminaTakePerUse) PlayerVitals::s_StaminaTakePerUse = nullptr;
    if (PlayerInput_PC::s_CanBufferUse == &CanBufferUse) PlayerInput_PC::s_CanBufferUse = nullptr;
    if (PlayerInput_PC::s_DropHeldItem == &DropHeldItem) PlayerInput_PC::s_DropHeldItem = nullptr;
}

void EquipmentManager::PlayPersistentAudio(SoundPlayer& sound, float volume, ItemSelection::Method method) {
    sound.Play(method, m_PersistentAudioSource.Get(), volume);
}

void EquipmentManager::PlayPersistentAudio(const engine::AudioClipPtr& clip, float volume) {
    if (auto* source = m_PersistentAudioSource.Get(); source && clip) source->PlayOneShot(clip, volume);
}

void EquipmentManager::OnLoad() {
    if (auto* player = Player()) Try_HoldItem(player->EquippedItem.Get(), true);
}

// Starts a switch and returns before the new item appears. With an unequip time of 0.5, a switch
// at 20.0 wields in the first Update after 20.5. An instant switch skips that wait but still needs
// an Update with a later game time. A null item means holding nothing, and asking for the item
// already equipped is refused.
bool EquipmentManager::Try_HoldItem(const std::shared_ptr<SaveableItem>& item, const bool& instantly) {
    auto* player = Player();
    if (!player || player->EquippedItem.Get() == item) return false;
    m_WaitingToWield = true;
    m_NextTimeCanWield = engine::Time::GameTime();
    auto* handler = MainHandler();
    if (auto* held = HeldItem()) {
        // Stopped while the old item is still held, so OnStop_Reload ends the reload on that item
        // and not on its successor.
        player->Reload.ForceStop();
        if (handler->UsingItem.Active()) {
            // Clearing the activity here also keeps the handler's idle check from calling OnUseEnd
            // a second time.
            handler->UsingItem.ForceStop();
            held->OnUseEnd();
        }
        held->Unwield();
        if (!instantly) m_NextTimeCanWield += held->UnWieldtime();
    }
    player->EquippedItem.Set(item);
    return true;
}

// ActiveEquipmentItem is updated even when no item results, so it does not keep naming the old
// one. The cameras are changed only for a real item and otherwise keep their last settings.
void EquipmentManager::Wield() {
    auto* player = Player();
    auto* handler = MainHandler();
    if (!player || !handler) return;
    handler->WieldItem(player->EquippedItem.Get());
    EquipmentItem* item = handler->CurrentItem();
    player->ActiveEquipmentItem.Set(item);
    if (!item) return;
    if (auto* view = m_ViewCamera.Get()) view->fieldOfView = item->FieldOfView();
    if (auto* camera = m_WorldCamera.Get()) camera->SetAimHeadBob(item->AimCamHeadbob());
}

void EquipmentManager::Update() {
    auto* player = Player();
    if (!player) return;
    WatchReload();
    const float now = engine::Time::GameTime();
    if (m_WaitingToWield && now > m_NextTimeCanWield) {
        m_WaitingToWield = false;
        Wield();
    }
    if (m_ItemToDestroy && now >= m_DestroyTime) DestroyHeldItem();
    StepFieldOfView();
}

// Relies on Update having checked the player. A reload has no timer here: it lasts until the item
// reports it is done, the player runs where that is not allowed, or no item is held.
void EquipmentManager::WatchReload() {
    auto* player = Player();
    if (!player->Reload.Active()) return;
    if (player->Run.Active() && !m_ReloadWhileRunning) {
        player->Reload.ForceStop();
    } else if (auto* item = HeldItem(); !item) {
        // Nothing could ever end this reload, and it would block aiming and fire-mode changes.
        if (!m_ReportedReloadWithoutItem)
            engine::Debug::LogError("The Reload activity is active but no wieldable is enabled.");
        // Limits the error to one report until a reload next starts successfully.
        m_ReportedReloadWithoutItem = true;
        player->Reload.ForceStop();
    } else if (item->IsDoneReloading()) {
        player->Reload.ForceStop();
    }
}

// True means the destruction was done or scheduled. A delay of 1.5 asked for at 10.0 falls due at
// 11.5, while zero or less acts at once. A second request replaces the pending one.
bool EquipmentManager::Try_DestroyHeldItem(const float& delay) {
    auto* player = Player();
    if (!player || !player->EquippedItem.Get()) return false;
    m_ItemToDestroy = player->EquippedItem.Get();
    m_DestroyTime = engine::Time::GameTime() + std::max(delay, 0.0f);
    if (delay <= 0.0f) DestroyHeldItem();
    return true;
}

void EquipmentManager::DestroyHeldItem() {
    auto* player = Player();
    // The pending item is taken out before the inventory is touched, so anything that removal sets
    // off finds no destruction still waiting.
    auto item = std::move(m_ItemToDestroy);
    m_ItemToDestroy = nullptr;
    if (!player || !item || player->EquippedItem.Get() != item) return;  // changed in the meantime
    if (auto* inventory = player->Inventory()) inventory->RemoveItem(item);
    // The holster may already have switched to bare hands when the slot emptied.
    if (player->EquippedItem.Get() == item) Try_HoldItem(nullptr, true);
}

bool EquipmentManager::IsSwappable(const std::shared_ptr<SaveableItem>& item) {
    const ItemData* data = item ? item->Data() : nullptr;
    if (!data) {
        engine::Debug::LogError("Item instance or it's data is null!!");
        return false;
    }
    return m_EquipableItemsCategories.contains(data->Category());
}

// Every check comes before the drop, so a refused swap leaves the player's items as they were.
bool EquipmentManager::Try_SwapItems(const std::shared_ptr<SaveableItem>& item) {
    auto* player = Player();
    auto* inventory = player ? player->Inventory() : nullptr;
    const auto equipped = player ? player->EquippedItem.Get() : nullptr;
    if (!inventory || !equipped || !IsSwappable(equipped) || !IsSwappable(item)) return false;
    // The new item goes where the old one was: that slot must exist and accept it before anything drops.
    int index = -1;
    const ItemContainerPtr container = ContainerOf(*inventory, equipped, index);
    if (!container || !container->AllowsItem(item)) return false;
    // The slot is remembered now because the old item can no longer be looked up once it has left
    // its container.
    const ItemSlotPtr slot = container->Slots()[index];
    if (!inventory->TryDropItem(equipped, true)) return false;
    // Zero delay clears the old item before the new one is equipped. A later destruction would
    // find a different item equipped and do nothing.
    player->DestroyEquippedItem.Try(0.0f);
    const bool equippedNew = player->EquipItem.Try(item, true);
    // The new item goes into the slot whether or not equipping it succeeded; the result reports
    // only the equipping.
    slot->SetItem(item);
    return equippedNew;
}

bool EquipmentManager::Try_ChangeFireMode() {
    auto* player = Player();
    if (!player || player->Reload.Active() || player->Run.Active()) return false;
    auto* item = player->ActiveEquipmentItem.Get().Get();
    return item && item->ChangeFireMode();
}

bool EquipmentManager::Try_ChangeArms() {
    const int count = FirstPersonArms::Default()->GetFirstPersonArmsCount();
    if (count < 2) return false;
    // Steps through the sets and wraps: with three sets the index runs 0, 1, 2, 0. Comparing with
    // >= also brings an index beyond the last set back to 0.
    m_ArmsIndex = m_ArmsIndex >= count - 1 ? 0 : m_ArmsIndex + 1;
    if (auto* handler = MainHandler()) handler->UpdateFirstPersonArms(m_ArmsIndex);
    return true;
}

// Shared by single and continuous use. The cheap refusals come first, and the item is asked only
// after all of them pass, so stamina is spent on successful uses alone.
bool EquipmentManager::Try_Use(bool continuously) {
    auto* player = Player();
    auto* handler = MainHandler();
    EquipmentItem* item = HeldItem();
    if (!player || player->Pause.Active() || player->Run.Active() || m_WaitingToWield || !item) return false;
    const AmmoInfo& ammo = item->CurrentAmmoInfo.Get();
    // An empty magazine with reserve left turns the press into a reload, and the use itself is
    // refused. Items without ammunition keep both counts at 0 by default and so pass this check.
    if (ammo.CurrentInMagazine == 0 && m_ReloadIfDryFire && ammo.CurrentInStorage >= 1) {
        player->Reload.TryStart();
        return false;
    }
    if (!player->IsGrounded.Get() && !item->UseWhileAirborne()) return false;
    const float staminaTake = item->StaminaTakePerUse();
    // Stamina must exceed the cost, not just match it: a cost of 10 is refused at 10 and leaves
    // 0.5 at 10.5. A cost of 0 skips the check.
    if (staminaTake != 0.0f && !(player->Stamina.Get() > staminaTake)) return false;
    if (!item->CanStopReloading() && player->Reload.Active()) return false;
    // With a wield time of 0.6, an item wielded at 30.0 can be used just after 30.6. The wait
    // before that wield is covered by m_WaitingToWield above.
    if (!(engine::Time::GameTime() > handler->LastChangeItemTime() + item->WieldTime())) return false;
    if (!continuously) {
        // Only a single press interrupts a reload, and only with a round ready; otherwise the
        // reload would be lost for nothing.
        if (player->Reload.Active() && item->CanStopReloading() && ammo.CurrentInMagazine > 0)
            player->Reload.ForceStop();
        if (!handler->TryUseOnce(WorldCamera())) return false;
    } else if (!handler->TryUseContinuously(WorldCamera())) {
        return false;
    }
    // Stamina is read again because the use may have changed it, and the result is kept from going
    // below 0.
    if (staminaTake > 0.0f) player->Stamina.Set(std::max(player->Stamina.Get() - staminaTake, 0.0f));
    return true;
}

bool EquipmentManager::TryStart_Aim() {
    auto* player = Player();
    EquipmentItem* item = HeldItem();
    if (!player || player->Aim.Active() || !item || !item->EnableAiming() || !item->CanAim()) return false;
    // Counted from the time the wield became due, so this also refuses aiming while the old item
    // is still being put away.
    if (!(engine::Time::GameTime() > m_NextTimeCanWield + item->WieldTime())) return false;
    if (player->Pause.Active() || player->Run.Active() || player->Reload.Active()) return false;
    StartFieldOfView(m_AimFOV);
    player->MovementSpeedFactor.Set(m_AimPlayerSpeedMultiplier);
    if (auto* post = PostProcessingManager::Instance()) post->EnableAimBlur(item->UseAimBlur());
    item->OnAimStart();
    return true;
}

// Undoes what TryStart_Aim set up. The zoom in progress is cancelled first, and a return to the
// normal view starts only if the camera had moved away from it.
void EquipmentManager::OnStop_Aim() {
    m_FOVSetterRunning = false;
    if (auto* camera = WorldCamera(); camera && camera->fieldOfView != m_NormalFOV)
        StartFieldOfView(m_NormalFOV);
    if (auto* post = PostProcessingManager::Instance()) post->EnableAimBlur(false);
    if (auto* player = Player()) player->MovementSpeedFactor.Set(1.0f);
    if (auto* item = HeldItem()) item->OnAimEnd();
}

bool EquipmentManager::TryStart_Reload() {
    auto* player = Player();
    EquipmentItem* item = HeldItem();
    if (!player || !item || (player->Run.Active() && !m_ReloadWhileRunning)) return false;
    // Asked last because a yes commits the item to reloading. Aiming is stopped only after that,
    // so a refused reload does not break the aim.
    if (!item->TryStartReloading()) return false;
    if (player->Aim.Active() && !m_AimWhileReloading) player->Aim.ForceStop();
    m_ReportedReloadWithoutItem = false;
    return true;
}

// Runs for interrupted reloads as well as finished ones, so an item's OnReloadEnd cannot take the
// call as proof that the reload completed.
void EquipmentManager::OnStop_Reload() {
    if (auto* item = HeldItem()) item->OnReloadEnd();
}

// Only coming close ends the aim; moving away does not bring it back.
void EquipmentManager::OnChanged_IsCloseToAnObject(bool close) {
    auto* player = Player();
    if (close && player && HeldItem() && player->Aim.Active()) player->Aim.ForceStop();
}

// Replaces any target still being approached, and the change continues from the camera's current
// value.
void EquipmentManager::StartFieldOfView(float target) {
    m_FOVTarget = target;
    m_FOVSetterRunning = true;
}

// Moves at a constant rate. With a speed of 100 and a frame of 0.02 seconds the step is 2, so
// going from 60 to 45 passes 58, 56 and so on to 46, then lands on 45.
void EquipmentManager::StepFieldOfView() {
    auto* camera = WorldCamera();
    if (!m_FOVSetterRunning || !camera) return;
    const float difference = m_FOVTarget - camera->fieldOfView;
    if (std::fabs(difference) <= std::numeric_limits<float>::epsilon()) {
        m_FOVSetterRunning = false;
        return;
    }
    const float step = m_FOVSetSpeed * engine::Time::DeltaTime();
    // The last step assigns the target itself, so it cannot overshoot, and the next call sees no
    // difference and stops. OnStop_Aim's exact comparison with the normal view depends on this.
    camera->fieldOfView =
        std::fabs(difference) <= step ? m_FOVTarget : camera->fieldOfView + std::copysign(step, difference);
}

}  // namespace Vardex
