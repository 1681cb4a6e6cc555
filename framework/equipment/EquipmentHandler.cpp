/*
 * Swaps the held item's instance, queues its sounds and camera forces, and reports uses. WieldItem
 * destroys the old instance, builds the new one from the item database and then lets it queue its
 * equip effects; Update releases each queued entry once game time reaches its play time. A
 * successful use goes through FinishUse, which starts UsingItem, and Update stops it again after a
 * short idle window. Awake creates the audio source that the sounds play through and subscribes to
 * the inventory that OnDestroy unsubscribes from.
 */
#include "framework/equipment/EquipmentHandler.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "framework/core/AudioUtils.h"
#include "framework/equipment/EquipmentAnimation.h"
#include "framework/equipment/EquipmentManager.h"
#include "framework/equipment/EquipmentPhysicsHandler.h"
#include "framework/equipment/FPItemDatabase.h"
#include "framework/equipment/FirstPersonArms.h"
#include "framework/items/Inventory.h"
#include "framework/player/FirstPersonCamera.h"

namespace Vardex {

namespace {
// The longest a use stays active after the last use, in seconds.
constexpr float kMaxUseWindow = 0.3f;
}  // namespace

EquipmentPhysicsHandler* EquipmentHandler::PhysicsHandler() const {
    return m_ItemPhysicsHandler.Get();
}
EquipmentManager* EquipmentHandler::EquipmentManager() const {
    return m_EquipmentManager.Get();
}

// This is the transform of the rig's item renderer, which stays across wields, whereas
// ItemTransform follows the instance that each wield replaces.
engine::Transform* EquipmentHandler::ItemModelTransform() const {
    auto* item = m_BaseSettings.Item.Get();
    return item ? &item->GetTransform() : nullptr;
}

engine::Transform& EquipmentHandler::ItemTransform() const {
    if (auto* item = m_CurrentItem.Get()) return item->GetTransform();
    return GetTransform();
}

void EquipmentHandler::Awake() {
    m_EquipmentManager = GetComponentInParent<Vardex::EquipmentManager>();
    if (auto* source = AudioUtils::CreateAudioSource("Audio Source", &GetTransform(), engine::Vector3::zero,
                                                     false, 1.0f, 1.0f)) {
        source->bypassEffects = source->bypassListenerEffects = source->bypassReverbZones = false;
        source->SetMinDistance(1.0f);
        source->SetMaxDistance(500.0f);
        m_AudioSource = source;
    }
    // Missing arms only cause a warning, because UpdateFirstPersonArms skips an arm that has no
    // renderer.
    if (!m_BaseSettings.LeftArm || !m_BaseSettings.RightArm)
        engine::Debug::LogWarning(GetGameObject().Name() +
                                  " is missing the arm model references, assign them in the inspector");
    m_ItemPhysicsHandler = GetComponent<EquipmentPhysicsHandler>();
    if (auto* player = Player()) {
        if (auto* inventory = player->Inventory()) {
            inventory->ContainerChanged.AddListener({this, &EquipmentHandler::OnContainerChanged});
            // Kept so that OnDestroy unsubscribes from this same inventory without having to reach
            // it through the player again.
            m_ListenedInventory = inventory;
        }
    }
    if (auto* light = m_EquipmentSettings.LightEffect.Get())
        m_EquipmentSettings.OriginalLightPosition = light->GetTransform().LocalPosition();
}

void EquipmentHandler::OnDestroy() {
    if (auto* inventory = static_cast<Inventory*>(m_ListenedInventory.Get()))
        inventory->ContainerChanged.RemoveListener({this, &EquipmentHandler::OnContainerChanged});
}

// Picking up or spending rounds changes the reserve without touching the held item, so the reserve
// is recounted on each container change. Items that use no ammunition are skipped.
void EquipmentHandler::OnContainerChanged() {
    auto* item = m_CurrentItem.Get();
    if (item && item->NeedsAmmoToUse()) item->UpdateAmmoInfo();
}

void EquipmentHandler::PlayAudio(SoundPlayer& sound, float volume, ItemSelection::Method method) {
    sound.Play(method, m_AudioSource.Get(), volume);
}

// Stores an absolute game time, so a sound with a 0.4 second delay queued at 12.0 is due in the
// first Update at or after 12.4.
void EquipmentHandler::PlayDelayedSound(const DelayedSound& sound) {
    m_QueuedSounds.emplace_back(sound, engine::Time::GameTime() + sound.GetDelay());
}

void EquipmentHandler::PlaySounds(const std::vector<DelayedSound>& sounds) {
    for (const auto& sound : sounds) PlayDelayedSound(sound);
}

void EquipmentHandler::PlayCameraForce(const DelayedCameraForce& force) {
    m_QueuedCamForces.emplace_back(force, engine::Time::GameTime() + force.Delay);
}

void EquipmentHandler::PlayCameraForces(const std::vector<DelayedCameraForce>& forces) {
    for (const auto& force : forces) PlayCameraForce(force);
}

// Both use paths end here. UsingItem and the item's OnUseStart come before ItemUsed, so its
// listeners already see the item as in use. A refused attempt is sent too, with used false, and
// leaves UsingItem as it was.
bool EquipmentHandler::FinishUse(bool used, bool continuously) {
    if (used) {
        UsingItem.ForceStart();
        if (auto* item = m_CurrentItem.Get()) item->OnUseStart();
    }
    ItemUsed.Send(used, continuously);
    return used;
}

bool EquipmentHandler::TryUseOnce(engine::Camera* camera) {
    auto* item = m_CurrentItem.Get();
    return FinishUse(item && item->TryUseOnce(camera), false);
}

bool EquipmentHandler::TryUseContinuously(engine::Camera* camera) {
    auto* item = m_CurrentItem.Get();
    return FinishUse(item && item->TryUseContinuously(camera), true);
}

// The order matters. The item's Wield reads its ammunition from m_CurrentlyAttachedItem and fills
// both queues, so the attached item must be set and the old queues cleared before it is called.
void EquipmentHandler::WieldItem(const std::shared_ptr<SaveableItem>& item) {
    if (auto* current = m_CurrentItem.Get()) engine::Destroy(&current->GetGameObject());
    // InstantiateItem can return without setting a new item, so the reference is cleared first to
    // keep it from naming the destroyed one.
    m_CurrentItem = nullptr;
    InstantiateItem(item ? item->Name() : std::string());
    ClearDelayedSounds();
    ClearDelayedCamForces();
    // The manager's use check counts the item's wield time from this moment.
    m_LastChangeItemTime = engine::Time::GameTime();
    m_CurrentlyAttachedItem = item;
    if (auto* current = m_CurrentItem.Get()) current->Wield(item);
    if (auto* model = ItemModelTransform(); model && !model->GetGameObject().ActiveSelf())
        model->GetGameObject().SetActive(true);
    OnSelected.Send(true);
}

void EquipmentHandler::UnwieldItem() {
    // Called while the attached item is still set. The instance itself stays until the next
    // WieldItem destroys it, which leaves it in place during the unwield animation.
    if (auto* current = m_CurrentItem.Get()) current->Unwield();
    m_CurrentlyAttachedItem = nullptr;
    OnSelected.Send(false);
}

// Dresses the rig's item renderer with the entry's first skin, then creates the entry's prefab
// under this transform. An entry without a skin leaves the renderer's previous mesh and materials
// in place, and a skin without a mesh replaces only the materials.
void EquipmentHandler::InstantiateItem(const std::string& name) {
    const FPItem& entry = FPItemDatabase::Default()->GetItem(name);
    if (const EquipmentSkin* skin = entry.GetEquipmentSkin(0); skin && m_BaseSettings.Item) {
        if (auto* mesh = skin->FPMesh.Get()) m_BaseSettings.Item->SetSharedMesh(mesh->SharedMesh());
        m_BaseSettings.Item->SetSharedMaterials(skin->FPMaterials);
    }
    engine::GameObject* instance = engine::Instantiate(entry.m_FPItemData.Get(), &GetTransform());
    if (!instance) return;
    m_CurrentItem = instance->GetComponent<EquipmentItem>();
    if (!m_CurrentItem) return;
    // Overrides and component initialization are finished here, before WieldItem calls Wield on
    // the item and starts its animation.
    if (auto* animation = instance->GetComponent<EquipmentAnimation>()) animation->ApplyOverrides(Animator());
    for (auto* component : instance->GetComponentsInChildren<FPEquipmentComponent>(true))
        component->Initialize(*this);
}

// An index without arms data changes nothing, and an arm missing on either side is skipped on its
// own.
void EquipmentHandler::UpdateFirstPersonArms(int index) {
    const FirstPersonArmsData* arms = FirstPersonArms::Default()->GetFirstPersonArms(index);
    if (!arms) return;
    auto copyArm = [](engine::SkinnedMeshRenderer* target, const engine::SkinnedMeshRenderer* source) {
        if (!target || !source) return;
        target->SetSharedMesh(source->SharedMesh());
        std::vector<engine::MaterialPtr> copies;
        copies.reserve(source->SharedMaterials().size());
        // Each material is duplicated so that changing the arms' materials on this rig does not
        // alter those of the arms database. A null entry stays null to keep the later materials at
        // their positions.
        for (const auto& material : source->SharedMaterials())
            copies.push_back(material ? std::make_shared<engine::Material>(*material) : nullptr);
        target->SetSharedMaterials(std::move(copies));
    };
    copyArm(m_BaseSettings.LeftArm.Get(), arms->LeftArm.Get());
    copyArm(m_BaseSettings.RightArm.Get(), arms->RightArm.Get());
    if (auto* parent = m_BaseSettings.AccesoryParent.Get()) {
        // The previous accessory must go first, or switching arms would pile accessories up under
        // the parent.
        if (auto* accessory = m_CurrentAccesory.Get()) engine::Destroy(accessory);
        m_CurrentAccesory =
            arms->AccesoryModel ? engine::Instantiate(arms->AccesoryModel.Get(), parent) : nullptr;
    }
}

void EquipmentHandler::Update() {
    const float now = engine::Time::GameTime();
    PlayDueSounds(now);
    PlayDueCameraForces(now);
    EndUseWhenIdle(now);
}

// Playing and erasing happen in the same pass, so each due entry plays once and later ones stay
// queued whatever their order in the list.
void EquipmentHandler::PlayDueSounds(float now) {
    std::erase_if(m_QueuedSounds, [&](QueuedSound& queued) {
        if (now < queued.PlayTime) return false;
        queued.Sound.Sound.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.Get(), 1.0f);
        return true;
    });
}

void EquipmentHandler::PlayDueCameraForces(float now) {
    auto* player = Player();
    auto* camera = player ? player->Camera() : nullptr;
    std::erase_if(m_QueuedCamForces, [&](const QueuedCameraForce& queued) {
        if (now < queued.PlayTime) return false;
        // A force that comes due without a camera is still dropped, so it cannot kick the view
        // late when a camera appears.
        if (camera)
            camera->AddRotationForce(queued.DelayedForce.Force.Force, queued.DelayedForce.Force.Distribution);
        return true;
    });
}

// Uses have no explicit end, so one is inferred from silence: twice the time between uses, at most
// kMaxUseWindow. With 0.1 between uses the window is 0.2, so a last use at 10.0 ends just after
// 10.2; with 0.25 the doubled 0.5 is cut to 0.3.
void EquipmentHandler::EndUseWhenIdle(float now) {
    auto* item = m_CurrentItem.Get();
    auto* player = Player();
    if (!item || !player || !UsingItem.Active()) return;
    const float window = std::clamp(2.0f * item->GetTimeBetweenUses(), 0.0f, kMaxUseWindow);
    // Single and continuous uses keep separate times, and the later one counts.
    const float lastUse =
        std::max(player->UseOnce.LastExecutionTime(), player->UseContinuously.LastExecutionTime());
    if (now > lastUse + window) {
        UsingItem.ForceStop();
        item->OnUseEnd();
    }
}

}  // namespace Vardex
