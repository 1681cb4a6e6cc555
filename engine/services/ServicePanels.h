#pragma once
// What the outside services show in a window, drawn with engine/ui: the full-screen "advertisement"
// panel with its countdown (AdPanel), the banner strip, the notification permission dialog and the
// store review dialog. They live on one screen-overlay canvas above the game's own, kept across scene
// loads and built on first use. A windowed program installs them once:
//
//   static engine::ServicePanels panels;
//   engine::ServicesSystem::Get().SetScreens(&panels);
//
// The panels only show and answer; every decision stays in the services, so headless runs and tests
// work the same without them.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/services/ServiceScreens.h"

namespace engine {

class AdPanel;
class Button;

class ServicePanels final : public IServiceScreens {
public:
    static constexpr int kSortingOrder = 1000;  // above every game canvas

    void ShowFullscreenAd(const FullscreenAdView& view) override;
    void ShowBanner(const std::string& adUnitId, BannerPosition position, Color background) override;
    void HideBanner(const std::string& adUnitId) override;
    void AskNotificationPermission() override;
    void ShowReviewDialog() override;

    // The parts, for tests and screenshots (null until first built).
    AdPanel* Advertisement() const;
    GameObject* Banner() const { return banner_.Get(); }
    GameObject* PermissionDialog() const { return permission_.Get(); }
    GameObject* ReviewDialog() const { return review_.Get(); }
    Button* AllowButton() const;
    Button* DenyButton() const;
    Button* RateButton() const;
    Button* CloseAdButton() const;

private:
    void EnsureBuilt();

    Ref<GameObject> root_;
    Ref<AdPanel> ad_;
    Ref<GameObject> banner_;
    Ref<GameObject> permission_;
    Ref<GameObject> review_;
    Ref<Button> allow_;
    Ref<Button> deny_;
    Ref<Button> rate_;
    Ref<Button> closeAd_;
};

}  // namespace engine
