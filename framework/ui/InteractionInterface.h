#pragma once
// The interaction prompt: the text of the interactive object the view rests on and, when the held item
// would have to be swapped for a pickup (its container is full), both items' icons with a swap icon
// that fills while interact is held. Marks such a pickup as needing a swap.

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/UserInterfaceBehaviour.h"

namespace Vardex {
class ItemPickup;
class RaycastData;
class SaveableItem;
}  // namespace Vardex

namespace Vardex::UserInterface {

struct WeaponSwappingModule {
    engine::Ref<engine::Image> SwapIcon;
    engine::Ref<engine::Image> EquippedItemImg;
    engine::Ref<engine::Image> GroundItemImg;
};

class InteractionInterface : public UserInterfaceBehaviour {
public:
    engine::Ref<engine::Animator> m_MainAnimator;
    engine::Ref<engine::Animator> m_SwapAnimator;
    engine::Ref<engine::Text> m_MainText;
    WeaponSwappingModule m_WeaponSwapping;

    // The swap icon's fill: full at once when the swap takes no time.
    static float SwapFill(float progress, float swapTime);

    void OnPostAttachment() override;
    void Update() override;

private:
    void OnRaycastChanged(const std::shared_ptr<RaycastData>& data);
    void OnHeldItemChanged(const std::shared_ptr<SaveableItem>& item);
    void EnableSwapView(bool enable);
    void ForgetPickup();

    std::shared_ptr<RaycastData> m_RaycastData;
    engine::Ref<ItemPickup> m_ItemPickup;
};

}  // namespace Vardex::UserInterface
