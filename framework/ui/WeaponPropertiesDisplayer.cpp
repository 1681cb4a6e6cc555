/*
 * Keeps an ammo panel in step with the equipped item through change listeners. An item change
 * moves the ammo listener from the old item to the new one, repaints the panel and lays out the
 * bullet row. After that, ammo changes go through UpdateAmmoUI, which hands the counts to
 * ColourBullets and then stores the new count for the next comparison. The listeners are bound to
 * this object, so OnDestroy takes them off again. m_IsNewWeapon marks the repaint that follows a
 * switch, in which a lower count is not a shot.
 */
#include "framework/ui/WeaponPropertiesDisplayer.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Player.h"
#include "framework/equipment/EquipmentHandler.h"

namespace Vardex::UserInterface {
namespace {

constexpr const char* kFireMode = "FireMode";

void SetColour(const std::vector<engine::Ref<engine::Image>>& images, int index,
               const engine::Color& colour) {
    if (index < 0 || index >= static_cast<int>(images.size())) return;
    if (engine::Image* image = images[index].Get()) image->color = colour;
}

}  // namespace

// Works from the difference between the new count and the previous one. With a magazine of 30,
// going from 30 to 29 greys image 30 - 1 - 29 = 0, and going on to 28 greys image 1. Equal counts
// skip both branches, though the low-ammo pass still runs. A spent round is recoloured and
// reported only when canAnimate is true.
bool ColourBullets(const std::vector<engine::Ref<engine::Image>>& images, const BulletColours& colours,
                   int magazineSize, int inMagazine, int lastInMagazine, bool newWeapon, bool canAnimate,
                   float lowAmmoPercent) {
    const int m = magazineSize;
    const int k = inMagazine;
    const int last = static_cast<int>(images.size());
    bool spent = false;
    if (!newWeapon && canAnimate && k < lastInMagazine) {
        SetColour(images, m - 1 - k, colours.Consumed);
        spent = true;
    } else if (k > lastInMagazine || newWeapon) {
        // The row still has the last weapon's colours, so the new magazine is greyed before its
        // loaded end is painted: with 10 places and 4 rounds, images 0 to 9 turn Consumed, then 6
        // to 9 Normal.
        if (newWeapon)
            for (int i = 0; i < std::min(m, last); ++i) SetColour(images, i, colours.Consumed);
        for (int i = std::max(m - k, 0); i < (newWeapon ? std::min(m, last) : last); ++i)
            SetColour(images, i, colours.Normal);
    }
    // At 30 percent of 30 the switch falls at 9 rounds: there Normal images turn LowAmmo, and a
    // refill to 10 or more turns them back. Loaded images are told from spent ones by exact
    // colour, so the three colours must stay distinct.
    const bool low = static_cast<float>(k) <= lowAmmoPercent / 100.0f * static_cast<float>(m);
    for (const engine::Ref<engine::Image>& ref : images) {
        engine::Image* image = ref.Get();
        if (!image) continue;
        if (low && image->color == colours.Normal)
            image->color = colours.LowAmmo;
        else if (!low && image->color == colours.LowAmmo)
            image->color = colours.Normal;
    }
    return spent;
}

void WeaponPropertiesDisplayer::OnPostAttachment() {
    Vardex::Player* player = Player();
    if (!player) return;
    OnActiveEquipmentItemChanged();
    player->ActiveEquipmentItem.AddChangeListener({this, &WeaponPropertiesDisplayer::OnItemChanged});
    player->ChangeFireMode.AddListener({this, &WeaponPropertiesDisplayer::UpdateFireModeUI});
    m_MainEquipmentHandler = player->GetGameObject().GetComponentInChildren<EquipmentHandler>(true);

    engine::Image* bullet = m_BulletTemplate.Get();
    engine::GridLayoutGroup* group = m_BulletLayoutGroup.Get();
    // Attaching again finds the row already built and stops here, so the images are not made
    // twice.
    if (!bullet || !group || !BulletImages.empty()) return;
    BulletImages.reserve(MaxMagSize);
    for (int i = 0; i < MaxMagSize; ++i) {
        engine::GameObject* copy =
            engine::Instantiate(&bullet->GetGameObject(), &group->GetTransform(), false);
        if (copy) BulletImages.emplace_back(copy->GetComponent<engine::Image>());
    }
    bullet->GetGameObject().SetActive(false);
    m_LayoutRect = group->GetGameObject().GetComponent<engine::RectTransform>();
}

void WeaponPropertiesDisplayer::OnDestroy() {
    if (EquipmentItem* item = m_ListenedItem.Get())
        item->CurrentAmmoInfo.RemoveChangeListener({this, &WeaponPropertiesDisplayer::UpdateAmmoUI});
    if (Vardex::Player* player = Player()) {
        player->ActiveEquipmentItem.RemoveChangeListener({this, &WeaponPropertiesDisplayer::OnItemChanged});
        player->ChangeFireMode.RemoveListener({this, &WeaponPropertiesDisplayer::UpdateFireModeUI});
    }
}

EquipmentItem* WeaponPropertiesDisplayer::HeldItem() const {
    EquipmentHandler* handler = m_MainEquipmentHandler.Get();
    return handler ? handler->CurrentItem() : nullptr;
}

void WeaponPropertiesDisplayer::OnActiveEquipmentItemChanged() {
    EquipmentHandler* handler = m_MainEquipmentHandler.Get();
    if (!handler) return;
    if (EquipmentItem* old = m_ListenedItem.Get())
        old->CurrentAmmoInfo.RemoveChangeListener({this, &WeaponPropertiesDisplayer::UpdateAmmoUI});
    // Cleared before the early return below, so that switching to an item without ammo leaves no
    // old item to unsubscribe from later.
    m_ListenedItem = nullptr;
    m_IsNewWeapon = true;
    engine::Animator* animator = m_Animator.Get();
    EquipmentItem* item = handler->CurrentItem();
    if (!item || !item->NeedsAmmoToUse()) {
        if (animator) animator->SetBool("Show", false);
        return;
    }
    if (animator) animator->SetBool("Show", true);
    const std::shared_ptr<SaveableItem>& held = handler->CurrentlyAttachedItem();
    m_LastCountInMagazine = item->CurrentAmmoInfo.Get().CurrentInMagazine;
    if (engine::Image* icon = m_WeaponIcon.Get())
        icon->sprite = held && held->Data() ? held->Data()->Icon() : nullptr;
    // Runs while m_IsNewWeapon is still set, so the row is repainted in full and no shot is
    // animated.
    UpdateAmmoUI(item->CurrentAmmoInfo.Get());
    item->CurrentAmmoInfo.AddChangeListener({this, &WeaponPropertiesDisplayer::UpdateAmmoUI});
    m_ListenedItem = item;

    if (held)
        for (const BulletDisplayer& displayer : m_BulletDisplayers)
            if (displayer.CorrespondingItem == held->Name())
                ShowBullets(displayer, item->TryGetMagazineSize());
    if (engine::Image* fireMode = m_FireModeImage.Get())
        fireMode->SetEnabled(held && held->HasProperty(kFireMode));
    UpdateFireModeUI();
    m_IsNewWeapon = false;
}

void WeaponPropertiesDisplayer::ShowBullets(const BulletDisplayer& displayer, int magazineSize) {
    // Everything is hidden first because the last weapon may have had a larger magazine: going
    // from 30 to 10 leaves images 10 to 29 off.
    for (const engine::Ref<engine::Image>& ref : BulletImages)
        if (engine::Image* image = ref.Get()) image->GetGameObject().SetActive(false);
    const int shown = std::min(magazineSize, static_cast<int>(BulletImages.size()));
    for (int i = 0; i < shown; ++i) {
        engine::Image* image = BulletImages[i].Get();
        if (!image) continue;
        image->GetGameObject().SetActive(true);
        image->GetTransform().SetLocalScale(
            {displayer.BulletSpriteSize.x, displayer.BulletSpriteSize.y, 0.0f});
        image->sprite = displayer.BulletSprite;
    }
    if (engine::RectTransform* rect = m_LayoutRect.Get())
        rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, displayer.BulletLineWidth);
    if (engine::GridLayoutGroup* group = m_BulletLayoutGroup.Get()) {
        group->spacing = displayer.LayoutGroupSpacing;
        group->padding.left = static_cast<float>(displayer.XOffset);
    }
}

void WeaponPropertiesDisplayer::UpdateAmmoUI(AmmoInfo ammo) {
    EquipmentItem* item = HeldItem();
    if (!item) return;
    const int magazine = item->TryGetMagazineSize();
    engine::Animator* animator = m_Animator.Get();
    // A true result implies canAnimate, and so a non-null animator, which is why the trigger needs
    // no check of its own.
    if (ColourBullets(BulletImages, m_BulletColours, magazine, ammo.CurrentInMagazine, m_LastCountInMagazine,
                      m_IsNewWeapon, animator != nullptr, m_LowAmmoPercent))
        animator->SetTrigger("Ammo Consumed");
    // The same threshold as in ColourBullets; change both together, or the reload message and the
    // bullet colours will switch at different counts.
    const bool low = static_cast<float>(ammo.CurrentInMagazine) <=
                     m_LowAmmoPercent / 100.0f * static_cast<float>(magazine);
    if (engine::GameObject* reload = m_ReloadMessage.Get()) reload->SetActive(low);
    if (engine::Text* storage = m_StorageTxt.Get()) storage->SetText(std::to_string(ammo.CurrentInStorage));
    m_LastCountInMagazine = ammo.CurrentInMagazine;
}

void WeaponPropertiesDisplayer::UpdateFireModeUI() {
    engine::Image* image = m_FireModeImage.Get();
    if (!image) return;
    EquipmentHandler* handler = m_MainEquipmentHandler.Get();
    std::shared_ptr<ItemProperty::Value> mode;
    // The tests run left to right, each guarding the pointer the next one uses. Without a fire
    // mode the picture is made fully transparent, whatever its enabled state.
    if (!handler || !handler->CurrentItem() || !handler->CurrentlyAttachedItem() ||
        !handler->CurrentlyAttachedItem()->FindProperty(kFireMode, mode)) {
        image->color = engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
        return;
    }
    image->color = engine::Color::white;
    if (engine::Animator* animator = m_Animator.Get()) animator->SetTrigger("Fire Mode Changed");
    // A value that matches no case, such as 3, keeps the sprite already shown.
    switch (static_cast<int>(mode->Val().Current())) {
        case 1:
            image->sprite = m_SafetyModeSprite;
            break;
        case 2:
            image->sprite = m_SemiAutoModeSprite;
            break;
        case 4:
            image->sprite = m_BurstModeSprite;
            break;
        case 8:
            image->sprite = m_FullAutoModeSprite;
            break;
        default:
            break;
    }
}

}  // namespace Vardex::UserInterface
