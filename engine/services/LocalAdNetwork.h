#pragma once
// The ad network behind AdMediation, on this machine. Each ad unit has one ad at a time: idle → loading
// → ready → showing → idle. A load answers after ServiceSettings::ads.fillLatencySeconds (real time)
// with "loaded", or with "load failed" when the settings name a failure code or the internet is not
// reachable. Showing a full-screen ad hands it to the installed screens (the "advertisement" panel); with
// no screens the headless policy ends it: watched to the end after adSeconds (the reward, then hidden),
// closed early after skippableAfterSeconds (hidden only) or failed at once (display failed).

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/services/AdError.h"
#include "engine/services/AdRecords.h"

namespace engine {

class LocalAdNetwork {
public:
    void Load(AdFormat format, const std::string& adUnitId);
    bool IsReady(AdFormat format, const std::string& adUnitId) const;
    void Show(AdFormat format, const std::string& adUnitId);

    void CreateBanner(const std::string& adUnitId, BannerPosition position);
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    bool IsBannerVisible(const std::string& adUnitId) const;

    // The full-screen ad on screen ends: watched to the end grants a rewarded ad's reward.
    void FinishFullscreen(bool watchedToEnd);
    bool IsShowingFullscreen() const { return showing_.has_value(); }
    // A person taps the ad on screen (the full-screen ad of that unit or a visible banner).
    void Click(const std::string& adUnitId);

    // How many loads of the unit were started (retries included).
    int LoadRequests(const std::string& adUnitId) const;

    // The reward a rewarded ad grants.
    static constexpr const char* kRewardLabel = "reward";
    static constexpr int kRewardAmount = 1;

    void Reset();

private:
    enum class State { Idle, Loading, Ready, Showing };
    struct Unit {
        std::string id;
        AdFormat format = AdFormat::Banner;
        State state = State::Idle;
        unsigned generation = 0;  // tells a stale answer from the current one
        int loadRequests = 0;
        bool bannerVisible = false;
        bool revenuePaid = false;  // a banner pays once per loaded ad, when first seen
        BannerPosition position = BannerPosition::BottomCenter;
        Color background;
    };
    struct Showing {
        AdFormat format;
        std::string id;
    };

    Unit* Find(AdFormat format, const std::string& adUnitId);
    const Unit* Find(AdFormat format, const std::string& adUnitId) const;
    // The unit, made when new; nullptr for an empty id or an id already used by another format.
    Unit* Acquire(AdFormat format, const std::string& adUnitId);
    void CompleteLoad(AdFormat format, const std::string& adUnitId, unsigned generation);
    void PostLoadFailed(AdFormat format, const std::string& adUnitId, AdErrorInfo error) const;
    void PostDisplayFailed(AdFormat format, const std::string& adUnitId, AdErrorInfo error) const;
    void PostBannerRevenue(Unit& unit);

    std::vector<Unit> units_;
    std::optional<Showing> showing_;
};

}  // namespace engine
