#pragma once
// The seam between the services and what a person sees. The local backends decide everything
// themselves when no screens are installed (headless runs, tests), following the policies in
// ServiceSettings. A windowed program installs an implementation (ServicesSystem::SetScreens) that draws
// the full-screen "advertisement" panel, the banner strip, the permission dialog and the review dialog,
// and reports the person's answer back through the calls named below. Nothing here draws.

#include <string>

#include "engine/math/Color.h"

namespace engine {

enum class AdFormat;
enum class BannerPosition;

struct FullscreenAdView {
    std::string adUnitId;
    bool rewarded = false;
    float adSeconds = 0.0f;              // the countdown
    float skippableAfterSeconds = 0.0f;  // the close button appears after this
};

class IServiceScreens {
public:
    virtual ~IServiceScreens() = default;
    // When the ad ends: AdMediation::Network().FinishFullscreen(watchedToEnd).
    virtual void ShowFullscreenAd(const FullscreenAdView& view) = 0;
    virtual void ShowBanner(const std::string& adUnitId, BannerPosition position, Color background) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    // The answer: PushNotifications::AnswerPermission(allowed).
    virtual void AskNotificationPermission() = 0;
    // The dialog closed: ReviewManager::FinishReviewDialog().
    virtual void ShowReviewDialog() = 0;
};

}  // namespace engine
