/*
 * Picks one crosshair by index and drives either the static image or the four-piece crosshair with
 * its settings. A change of the held item chooses the index, running can swap it for the run
 * crosshair, and aiming shows or hides it without changing the index. Update then works from
 * whatever index is current, setting the colour and easing the spread toward the scale of the
 * movement state. Pausing works apart from all this, through the canvas group.
 */
#include "framework/ui/CrosshairManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Hitbox.h"
#include "framework/core/Player.h"
#include "framework/items/ItemData.h"
#include "framework/items/SaveableItem.h"
#include "framework/player/RaycastData.h"

namespace Vardex::UserInterface {

// Gives null for kNone, for an optional that is not set and for an index outside the list. Callers
// look the crosshair up again at each use instead of keeping the pointer, which would dangle if
// the list were reallocated.
const CrosshairData* CrosshairManager::Resolve(int crosshair) const {
    if (crosshair == kDefault) return m_DefaultCrosshair ? &*m_DefaultCrosshair : nullptr;
    if (crosshair == kRun) return m_RunCrosshair ? &*m_RunCrosshair : nullptr;
    if (crosshair >= 0 && crosshair < static_cast<int>(m_CustomCrosshairs.size()))
        return &m_CustomCrosshairs[crosshair];
    return nullptr;
}

void CrosshairManager::OnPostAttachment() {
    Vardex::Player* player = Player();
    if (!player) return;
    player->Pause.AddStartListener({this, &CrosshairManager::OnPauseStart});
    player->Pause.AddStopListener({this, &CrosshairManager::OnPauseStop});
    player->EquippedItem.AddChangeListener({this, &CrosshairManager::OnChanged_HeldItem});
    player->UseOnce.AddListener({this, &CrosshairManager::ApplyUsePunch});
    player->UseContinuously.AddListener({this, &CrosshairManager::ApplyUsePunch});
    player->Run.AddStartListener({this, &CrosshairManager::OnRunStart});
    player->Run.AddStopListener({this, &CrosshairManager::OnRunStop});
    player->Aim.AddStartListener({this, &CrosshairManager::OnAimStart});
    player->Aim.AddStopListener({this, &CrosshairManager::OnAimStop});
    player->Reload.AddStartListener({this, &CrosshairManager::OnReload});
    player->Reload.AddStopListener({this, &CrosshairManager::OnReload});
    // An item equipped before this point is handled here by hand, since the listener was only just
    // added.
    if (player->EquippedItem.Get()) OnChanged_HeldItem(player->EquippedItem.Get());
}

void CrosshairManager::OnChanged_HeldItem(const std::shared_ptr<SaveableItem>& item) {
    // The old crosshair must be hidden before the new one is shown. Static crosshairs share one
    // image and dynamic ones share one set of pieces, so hiding last would switch off the new
    // crosshair.
    Activate(m_CurrentCrosshair, false);
    m_CurrentCrosshair = kNone;
    if (const ItemData* data = item ? item->Data() : nullptr) {
        for (size_t i = 0; i < m_CustomCrosshairs.size(); ++i) {
            // The first entry with the item's name wins if there are duplicates. An item without a
            // match, or no item at all, falls through to the default crosshair if that is enabled,
            // else the index stays kNone.
            if (m_CustomCrosshairs[i].ItemName != data->Name()) continue;
            m_CurrentCrosshair = static_cast<int>(i);
            Activate(m_CurrentCrosshair, true);
            return;
        }
    }
    if (m_EnableDefaultCrosshair) {
        m_CurrentCrosshair = kDefault;
        Activate(m_CurrentCrosshair, true);
    }
}

// Accepts null and does nothing, so the result of Resolve can be passed in unchecked.
void CrosshairManager::SetActive(bool active, const CrosshairData* crosshair) {
    if (!crosshair) return;
    if (crosshair->Type == CrosshairType::Dynamic) {
        if (DynamicCrosshair* dynamic = m_DynamicCrosshair.Get()) dynamic->SetActive(active);
        return;
    }
    engine::Image* image = m_StaticCrosshair.Get();
    if (!image) return;
    image->GetGameObject().SetActive(active);
    if (!active) return;
    // A static crosshair starts out transparent, and Update gives it its real colour and alpha.
    // This way the new sprite does not appear in the tint left by the previous crosshair.
    image->color.a = 0.0f;
    image->sprite = crosshair->StaticCrosshair.Sprite;
    if (engine::RectTransform* rect = engine::RectTransform::Of(image->GetGameObject()))
        rect->SetSizeDelta(crosshair->StaticCrosshair.Size);
}

// The order of the tests is the priority when several states are active: walking while crouched
// gives CrouchScale, 0.65 by default, not WalkScale. The player must exist, which both callers
// check first.
float CrosshairManager::StateScale(const DynamicCrosshairSettings& settings) {
    const Vardex::Player& player = *Player();
    if (player.Crouch.Active()) return settings.CrouchScale;
    if (player.Walk.Active()) return settings.WalkScale;
    if (player.Run.Active()) return settings.RunScale;
    if (player.Jump.Active()) return settings.JumpScale;
    return settings.IdleScale;
}

void CrosshairManager::Update() {
    const CrosshairData* current = Resolve(m_CurrentCrosshair);
    Vardex::Player* player = Player();
    if (!current || !player) return;
    const auto& ray = player->RaycastData.Get();
    // Without a ray or a collider the normal colour is used.
    const engine::Collider* collider = ray ? ray->Collider() : nullptr;
    const bool onEntity = collider && collider->GetComponent<Hitbox>();
    const engine::Color& color = onEntity ? current->OnEntityColor : current->NormalColor;
    if (current->Type == CrosshairType::Static) {
        if (engine::Image* image = m_StaticCrosshair.Get()) image->color = color;
        return;
    }
    DynamicCrosshair* dynamic = m_DynamicCrosshair.Get();
    if (!dynamic) return;
    dynamic->SetColor(color);
    const DynamicCrosshairSettings& settings = current->DynamicCrosshair;
    float target = StateScale(settings) * CROSSHAIR_UNIT_SCALE;
    if (player->Aim.Active()) target *= settings.AimMultiplier;
    // The spread moves at a constant speed and stops exactly on the target. With default settings,
    // aiming while idle lowers the target from 42 to 21; at 0.02 s per frame the step is 0.02 * 42
    // * 3 = 2.52, so it arrives in the ninth frame.
    const float maxStep = engine::Time::DeltaTime() * CROSSHAIR_UNIT_SCALE * settings.m_MoveSpeed;
    const float distance = dynamic->Distance();
    dynamic->SetDistance(distance + std::clamp(target - distance, -maxStep, maxStep));
}

// Moves the spread part of the way toward the punched size, and Update eases it back afterwards.
// With default settings, idle at 42 and a frame of 0.02 s, the punched size is 84 and the share
// 0.4, so the spread jumps to 58.8. The clamp keeps it from passing the punched size in frames
// longer than 0.05 s.
void CrosshairManager::ApplyUsePunch() {
    const CrosshairData* current = Resolve(m_CurrentCrosshair);
    DynamicCrosshair* dynamic = m_DynamicCrosshair.Get();
    if (!m_ApplyUsePunch || !current || current->Type != CrosshairType::Dynamic || !dynamic || !Player())
        return;
    const DynamicCrosshairSettings& settings = current->DynamicCrosshair;
    const float punched = StateScale(settings) * CROSSHAIR_UNIT_SCALE * settings.m_PunchSize;
    const float distance = dynamic->Distance();
    dynamic->SetDistance(distance +
                         (punched - distance) * std::clamp(engine::Time::DeltaTime() * 20.0f, 0.0f, 1.0f));
}

bool CrosshairManager::HasActiveEquipment() {
    Vardex::Player* player = Player();
    // Only the handle is compared: the equipment's class is not known here, and the equipment clears the
    // value when the item goes.
    return player && !(player->ActiveEquipmentItem.Get() == engine::Ref<EquipmentItem>{});
}

// Only the group is changed. The index and the active state of the crosshair stay as they are, so
// OnPauseStop brings back whatever was there before.
void CrosshairManager::OnPauseStart() {
    if (engine::CanvasGroup* group = m_CanvasGroup.Get()) {
        group->SetAlpha(0.0f);
        group->blocksRaycasts = false;
    }
}

void CrosshairManager::OnPauseStop() {
    if (engine::CanvasGroup* group = m_CanvasGroup.Get()) {
        group->SetAlpha(1.0f);
        group->blocksRaycasts = true;
    }
}

void CrosshairManager::OnRunStart() {
    if (m_HideWhenRunning) {
        Activate(m_CurrentCrosshair, false);
        return;
    }
    if (!m_RunCrosshair || !HasActiveEquipment()) return;
    Activate(m_CurrentCrosshair, false);
    // The replaced index is kept here for OnRunStop, so it has to be saved before kRun overwrites
    // it.
    m_PreviousCrosshair = m_CurrentCrosshair;
    m_CurrentCrosshair = kRun;
    Activate(m_CurrentCrosshair, true);
    if (engine::Image* image = m_StaticCrosshair.Get()) {
        image->color = m_RunCrosshair->NormalColor;
        image->color.a = 0.0f;
    }
}

void CrosshairManager::OnRunStop() {
    if (m_CurrentCrosshair == kNone) return;
    if (m_RunCrosshair && HasActiveEquipment()) {
        Activate(m_CurrentCrosshair, false);
        m_CurrentCrosshair = m_PreviousCrosshair;
    }
    const CrosshairData* current = Resolve(m_CurrentCrosshair);
    if (!current) return;
    // If the player is still aiming, only a crosshair with ShowWhenAiming comes back now;
    // OnAimStop shows the others later.
    if (Player()->Aim.Active()) {
        if (current->ShowWhenAiming) SetActive(true, current);
        return;
    }
    SetActive(true, current);
}

void CrosshairManager::OnAimStart() {
    const CrosshairData* current = Resolve(m_CurrentCrosshair);
    // While the player runs, aiming does not touch the crosshair; OnRunStop checks the aim when
    // the run ends.
    if (current && !current->ShowWhenAiming && !Player()->Run.Active()) SetActive(false, current);
}

void CrosshairManager::OnAimStop() {
    Activate(m_CurrentCrosshair, true);
}

void CrosshairManager::OnReload() {
    const CrosshairData* current = Resolve(m_CurrentCrosshair);
    if (!current || !m_HideWhenReloading) return;
    SetActive(false, current);
    SetActive(true, current);
}

}  // namespace Vardex::UserInterface
