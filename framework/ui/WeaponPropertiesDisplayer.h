#pragma once
// The held weapon's panel: its icon, the rounds in storage, a row of bullet images (loaded rounds are the
// last k images of the row; rounds are spent from the front) and the fire mode picture. Bullet images are
// made once, `MaxMagSize` of them; every index is limited to the images that exist, so a larger magazine
// (or the 100 reported when no inventory item is held) never reaches past the end of the row.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/equipment/EquipmentItem.h"
#include "framework/ui/UserInterfaceBehaviour.h"

namespace engine {
class Animator;
class GridLayoutGroup;
class RectTransform;
}  // namespace engine

namespace Vardex {
class EquipmentHandler;
}

namespace Vardex::UserInterface {

struct BulletDisplayer {
    std::string CorrespondingItem;
    std::shared_ptr<engine::Sprite> BulletSprite;
    engine::Vector2 BulletSpriteSize{1.0f, 1.0f};
    float BulletLineWidth = 100.0f;
    engine::Vector2 LayoutGroupSpacing{0.0f, 0.0f};
    int XOffset = 0;
};

struct BulletColours {
    engine::Color Normal = engine::Color::white;
    engine::Color Consumed{1.0f, 1.0f, 1.0f, 0.2f};
    engine::Color LowAmmo{1.0f, 0.2f, 0.2f, 1.0f};
};

// Colours the row for a magazine of `magazineSize` holding `inMagazine` rounds (`lastInMagazine` before).
// Returns true when a round was spent (the caller plays "Ammo Consumed"). Indices outside the row are
// skipped.
bool ColourBullets(const std::vector<engine::Ref<engine::Image>>& images, const BulletColours& colours,
                   int magazineSize, int inMagazine, int lastInMagazine, bool newWeapon, bool canAnimate,
                   float lowAmmoPercent);

class WeaponPropertiesDisplayer : public UserInterfaceBehaviour {
public:
    static constexpr int MaxMagSize = 30;

    engine::Ref<engine::Animator> m_Animator;  // "Show", "Ammo Consumed", "Fire Mode Changed"
    engine::Ref<engine::Image> m_WeaponIcon;
    engine::Ref<engine::Text> m_StorageTxt;
    engine::Ref<engine::GameObject> m_ReloadMessage;
    engine::Ref<engine::Image> m_BulletTemplate;
    engine::Ref<engine::GridLayoutGroup> m_BulletLayoutGroup;
    engine::Ref<engine::Image> m_FireModeImage;
    std::shared_ptr<engine::Sprite> m_SafetyModeSprite, m_SemiAutoModeSprite, m_BurstModeSprite,
        m_FullAutoModeSprite;
    std::vector<BulletDisplayer> m_BulletDisplayers;
    BulletColours m_BulletColours;
    float m_LowAmmoPercent = 30.0f;

    std::vector<engine::Ref<engine::Image>> BulletImages;

    void OnPostAttachment() override;
    void OnDestroy() override;
    void UpdateAmmoUI(AmmoInfo ammo);
    void UpdateFireModeUI();

private:
    EquipmentItem* HeldItem() const;
    void OnActiveEquipmentItemChanged();
    void OnItemChanged(engine::Ref<EquipmentItem>) { OnActiveEquipmentItemChanged(); }
    void ShowBullets(const BulletDisplayer& displayer, int magazineSize);

    engine::Ref<EquipmentHandler> m_MainEquipmentHandler;
    engine::Ref<EquipmentItem> m_ListenedItem;
    engine::Ref<engine::RectTransform> m_LayoutRect;
    int m_LastCountInMagazine = 0;
    bool m_IsNewWeapon = false;
};

}  // namespace Vardex::UserInterface
