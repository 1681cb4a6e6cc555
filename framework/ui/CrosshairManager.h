#pragma once
// Shows the crosshair of the held item (or the default one), tints it when the view rests on a hitbox,
// spreads the dynamic crosshair with the player's movement and kicks it out on every use. Hidden while
// paused, and (per settings) while running, reloading or aiming.

#include <optional>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "framework/ui/CrosshairData.h"
#include "framework/ui/DynamicCrosshair.h"
#include "framework/ui/UserInterfaceBehaviour.h"

namespace Vardex {
class SaveableItem;
}

namespace Vardex::UserInterface {

class CrosshairManager : public UserInterfaceBehaviour {
public:
    static constexpr float CROSSHAIR_UNIT_SCALE = 42.0f;

    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    engine::Ref<engine::Image> m_StaticCrosshair;
    engine::Ref<DynamicCrosshair> m_DynamicCrosshair;
    bool m_HideWhenRunning = true;
    bool m_HideWhenReloading = true;
    bool m_ApplyUsePunch = true;
    bool m_EnableDefaultCrosshair = false;
    std::optional<CrosshairData> m_DefaultCrosshair;
    std::optional<CrosshairData> m_RunCrosshair;
    std::vector<CrosshairData> m_CustomCrosshairs;

    void OnPostAttachment() override;
    void Update() override;

    void SetActive(bool active, const CrosshairData* crosshair);
    void ApplyUsePunch();
    const CrosshairData* CurrentCrosshair() const { return Resolve(m_CurrentCrosshair); }

private:
    void OnChanged_HeldItem(const std::shared_ptr<SaveableItem>& item);
    float StateScale(const DynamicCrosshairSettings& settings);
    bool HasActiveEquipment();
    void OnPauseStart();
    void OnPauseStop();
    void OnRunStart();
    void OnRunStop();
    void OnAimStart();
    void OnAimStop();
    void OnReload();

    // Crosshairs are named by index, so a copied manager never points into the original's lists: a custom
    // crosshair's index, or one of these.
    static constexpr int kNone = -1, kDefault = -2, kRun = -3;
    const CrosshairData* Resolve(int crosshair) const;
    void Activate(int crosshair, bool active) { SetActive(active, Resolve(crosshair)); }
    int m_CurrentCrosshair = kNone;
    int m_PreviousCrosshair = kNone;
};

}  // namespace Vardex::UserInterface
