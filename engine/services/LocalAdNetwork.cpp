/*
 * Simulates an ad network by keeping one record per ad unit and moving it through states. A load
 * takes a unit from Idle to Loading and, after the configured latency, to Ready or back to Idle;
 * Show takes a full-screen ad to Showing, and FinishFullscreen returns it to Idle. A banner stays
 * Ready while it is shown and hidden. Results are posted to the services queue and raised on the
 * event sets of AdMediation. At most one full-screen ad is on screen, recorded in showing_.
 */
#include "engine/services/LocalAdNetwork.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/services/AdMediation.h"
#include "engine/services/ServiceScreens.h"
#include "engine/services/ServicesSystem.h"

namespace engine {
namespace {

const char* FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
    }
    // Reached only by a value outside the enum.
    return "";
}

AdInfo InfoFor(AdFormat format, const std::string& adUnitId) {
    return AdInfo{adUnitId, FormatName(format), "Local", 0.001};
}

const AdSettings& Settings() {
    return ServicesSystem::Get().Settings().ads;
}

// Turns a failure setting into a code: empty means no failure, "NoFill" gives 1, "77" gives 77,
// and a text that cannot be parsed still fails, with Unspecified (0).
std::optional<int> ConfiguredFailure(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return ParseAdErrorCode(text).value_or(static_cast<int>(AdErrorCode::Unspecified));
}

void Post(ServiceQueue::Action action, double delay = 0.0) {
    ServicesSystem::Get().Post(std::move(action), delay);
}

// The rewarded case leaves the switch, so the function returns a reference on every path. The
// event is looked up when it is raised, so handlers added after the request are reached too.
AdInfoEvent& LoadedEvent(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return AdMediation::Banner().loaded;
        case AdFormat::Interstitial:
            return AdMediation::Interstitial().loaded;
        case AdFormat::Rewarded:
            break;
    }
    return AdMediation::Rewarded().loaded;
}

AdInfoEvent& RevenueEvent(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return AdMediation::Banner().revenuePaid;
        case AdFormat::Interstitial:
            return AdMediation::Interstitial().revenuePaid;
        case AdFormat::Rewarded:
            break;
    }
    return AdMediation::Rewarded().revenuePaid;
}

AdLoadErrorEvent& LoadFailedEvent(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return AdMediation::Banner().loadFailed;
        case AdFormat::Interstitial:
            return AdMediation::Interstitial().loadFailed;
        case AdFormat::Rewarded:
            break;
    }
    return AdMediation::Rewarded().loadFailed;
}

}  // namespace

// The pointer leads into units_ and must not be kept across an event: a handler may load another
// unit or reset the network.
LocalAdNetwork::Unit* LocalAdNetwork::Find(AdFormat format, const std::string& adUnitId) {
    for (Unit& unit : units_)
        if (unit.id == adUnitId && unit.format == format) return &unit;
    return nullptr;
}

const LocalAdNetwork::Unit* LocalAdNetwork::Find(AdFormat format, const std::string& adUnitId) const {
    return const_cast<LocalAdNetwork*>(this)->Find(format, adUnitId);
}

// Finds or creates a unit. An id belongs to the first format that used it, so asking for the same
// id as another format gives null, as does an empty id.
LocalAdNetwork::Unit* LocalAdNetwork::Acquire(AdFormat format, const std::string& adUnitId) {
    if (adUnitId.empty()) return nullptr;
    for (Unit& unit : units_)
        if (unit.id == adUnitId) return unit.format == format ? &unit : nullptr;
    Unit unit;
    unit.id = adUnitId;
    unit.format = format;
    units_.push_back(std::move(unit));
    return &units_.back();
}

void LocalAdNetwork::PostLoadFailed(AdFormat format, const std::string& adUnitId, AdErrorInfo error) const {
    Post([format, adUnitId, error] { LoadFailedEvent(format).Raise(adUnitId, error); });
}

void LocalAdNetwork::PostDisplayFailed(AdFormat format, const std::string& adUnitId,
                                       AdErrorInfo error) const {
    AdInfo info = InfoFor(format, adUnitId);
    // Everything is captured by value because the caller's strings may be gone when the action
    // runs. A banner has no display-failed event, so nothing is raised for one.
    Post([format, adUnitId, error, info] {
        if (format == AdFormat::Rewarded) AdMediation::Rewarded().displayFailed.Raise(adUnitId, error, info);
        if (format == AdFormat::Interstitial)
            AdMediation::Interstitial().displayFailed.Raise(adUnitId, error, info);
    });
}

void LocalAdNetwork::Load(AdFormat format, const std::string& adUnitId) {
    // Checked before Acquire, so a refused load leaves no unit behind.
    if (!AdMediation::IsInitialized()) {
        PostLoadFailed(format, adUnitId, {AdErrorCode::NotInitialized, "the SDK is not initialised"});
        return;
    }
    Unit* unit = Acquire(format, adUnitId);
    if (!unit) {
        PostLoadFailed(format, adUnitId, {AdErrorCode::InvalidAdUnit, "no such ad unit for this format"});
        return;
    }
    // One ad per unit: a load while one is on its way, ready or on screen changes nothing.
    if (unit->state != State::Idle) return;
    unit->state = State::Loading;
    ++unit->loadRequests;
    // Each accepted load takes the next number, and delayed actions carry it to recognise their
    // own load. A finish posted for load 1 does nothing once the unit is on load 2.
    const unsigned generation = ++unit->generation;
    Post([this, format, adUnitId, generation] { CompleteLoad(format, adUnitId, generation); },
         Settings().fillLatencySeconds);
}

// Runs inside a posted action, so it may raise events directly where the other methods have to
// post them.
void LocalAdNetwork::CompleteLoad(AdFormat format, const std::string& adUnitId, unsigned generation) {
    Unit* unit = Find(format, adUnitId);
    if (!unit || unit->generation != generation || unit->state != State::Loading) return;
    std::optional<AdErrorInfo> error;
    // The configured failure is tested first and wins over a missing connection, so the chosen
    // code is reported even offline.
    if (std::optional<int> code = ConfiguredFailure(Settings().failLoadsWith))
        error = AdErrorInfo{*code, "the network was told to fail loads"};
    else if (!Application::IsInternetReachable())
        error = AdErrorInfo{AdErrorCode::NoNetwork, "the internet is not reachable"};
    if (error) {
        // Idle before the event, so a handler can ask for the next load at once; in Loading that
        // request would be ignored.
        unit->state = State::Idle;
        LoadFailedEvent(format).Raise(adUnitId, *error);
        return;
    }
    // Ready before the event, so a handler can show the ad straight from loaded.
    unit->state = State::Ready;
    unit->revenuePaid = false;
    // Read before the event: a banner that was already visible earns on arrival, while one that
    // the handler shows itself is paid through ShowBanner.
    const bool payBanner = format == AdFormat::Banner && unit->bannerVisible;
    LoadedEvent(format).Raise(adUnitId, InfoFor(format, adUnitId));
    if (payBanner) {
        // Looked up again because a loaded handler may have changed or cleared units_.
        if (Unit* again = Find(format, adUnitId)) PostBannerRevenue(*again);
    }
}

bool LocalAdNetwork::IsReady(AdFormat format, const std::string& adUnitId) const {
    const Unit* unit = Find(format, adUnitId);
    return unit && unit->state == State::Ready;
}

void LocalAdNetwork::Show(AdFormat format, const std::string& adUnitId) {
    Unit* unit = Find(format, adUnitId);
    // Tested before showing_, so showing the unit that is already on screen reports NotReady;
    // AlreadyShowing is for a second unit that is Ready.
    if (!AdMediation::IsInitialized() || !unit || unit->state != State::Ready) {
        PostDisplayFailed(format, adUnitId, {AdErrorCode::NotReady, "no ad is loaded for the unit"});
        return;
    }
    if (showing_) {
        // The refused ad stays Ready and can be shown once the current one ends.
        PostDisplayFailed(format, adUnitId, {AdErrorCode::AlreadyShowing, "another ad is on screen"});
        return;
    }
    const AdSettings& settings = Settings();
    IServiceScreens* screens = ServicesSystem::Get().Screens();
    std::optional<int> failure = ConfiguredFailure(settings.failDisplaysWith);
    const AdWatchPolicy policy = ServicesSystem::Get().Settings().AdPolicy();
    // The Fail policy counts only without screens; with them a person decides how the ad ends.
    if (!failure && !screens && policy == AdWatchPolicy::Fail)
        failure = static_cast<int>(AdErrorCode::DisplayFailed);
    if (failure) {
        // The ad is spent either way; the placement loads the next one.
        unit->state = State::Idle;
        PostDisplayFailed(format, adUnitId, {*failure, "the ad could not be shown"});
        return;
    }
    // Set now rather than in the posted action, so a second Show in the same frame is already
    // refused.
    unit->state = State::Showing;
    showing_ = Showing{format, adUnitId};
    const AdInfo info = InfoFor(format, adUnitId);
    const FullscreenAdView view{adUnitId, format == AdFormat::Rewarded, settings.adSeconds,
                                settings.skippableAfterSeconds};
    // Interstitials have no displayed event, so for them only the revenue is raised before the
    // panel opens. The screens are looked up again because they may have changed by then.
    Post([format, adUnitId, info, view] {
        if (format == AdFormat::Rewarded) AdMediation::Rewarded().displayed.Raise(adUnitId, info);
        RevenueEvent(format).Raise(adUnitId, info);
        if (IServiceScreens* s = ServicesSystem::Get().Screens()) s->ShowFullscreenAd(view);
    });
    if (!screens) {
        // Without screens nobody can press close, so the policy ends the ad: after adSeconds as
        // watched, or after skippableAfterSeconds as skipped, which earns no reward.
        const bool watch = policy == AdWatchPolicy::WatchToEnd;
        const double after = watch ? settings.adSeconds : settings.skippableAfterSeconds;
        // The stale check: a finish for an ad that already ended (or a later one) does nothing.
        const unsigned generation = unit->generation;
        Post(
            [this, format, adUnitId, generation, watch] {
                const Unit* u = Find(format, adUnitId);
                if (u && u->generation == generation && u->state == State::Showing) FinishFullscreen(watch);
            },
            after);
    }
}

// Called by the ad panel or by the timed finish in Show. The first call ends the ad; a further one
// finds showing_ empty and does nothing.
void LocalAdNetwork::FinishFullscreen(bool watchedToEnd) {
    if (!showing_) return;
    // Copied, because the reset on the next line destroys the original.
    const Showing ended = *showing_;
    showing_.reset();
    // The unit is free before hidden is raised, so a handler can load the next ad there.
    if (Unit* unit = Find(ended.format, ended.id)) unit->state = State::Idle;
    const AdInfo info = InfoFor(ended.format, ended.id);
    if (ended.format == AdFormat::Rewarded) {
        // Only a rewarded ad watched to its end pays, and the reward is posted ahead of hidden.
        if (watchedToEnd) {
            const AdReward reward{kRewardLabel, kRewardAmount};
            Post([id = ended.id, reward, info] {
                AdMediation::Rewarded().rewardReceived.Raise(id, reward, info);
            });
        }
        Post([id = ended.id, info] { AdMediation::Rewarded().hidden.Raise(id, info); });
    } else {
        Post([id = ended.id, info] { AdMediation::Interstitial().hidden.Raise(id, info); });
    }
}

void LocalAdNetwork::Click(const std::string& adUnitId) {
    // Interstitials have no clicked event. A click on one falls through to the banner lookup,
    // which finds nothing because an id has a single format.
    if (showing_ && showing_->id == adUnitId && showing_->format == AdFormat::Rewarded) {
        const AdInfo info = InfoFor(AdFormat::Rewarded, adUnitId);
        Post([adUnitId, info] { AdMediation::Rewarded().clicked.Raise(adUnitId, info); });
        return;
    }
    const Unit* banner = Find(AdFormat::Banner, adUnitId);
    if (banner && banner->bannerVisible && banner->state == State::Ready) {
        const AdInfo info = InfoFor(AdFormat::Banner, adUnitId);
        Post([adUnitId, info] { AdMediation::Banner().clicked.Raise(adUnitId, info); });
    }
}

void LocalAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    // For an id of another format nothing is stored, and Load reports InvalidAdUnit. Before
    // initialisation the unit and its position are kept, but the banner must be created again to
    // load.
    if (Unit* unit = Acquire(AdFormat::Banner, adUnitId)) unit->position = position;
    Load(AdFormat::Banner, adUnitId);
}

void LocalAdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    // Only stored here; the screens receive the colour with the next ShowBanner.
    if (Unit* unit = Find(AdFormat::Banner, adUnitId)) unit->background = color;
}

void LocalAdNetwork::ShowBanner(const std::string& adUnitId) {
    Unit* unit = Find(AdFormat::Banner, adUnitId);
    if (!unit) {
        Debug::LogWarning("Ad mediation: a banner was shown before it was created");
        return;
    }
    unit->bannerVisible = true;
    if (IServiceScreens* screens = ServicesSystem::Get().Screens())
        screens->ShowBanner(adUnitId, unit->position, unit->background);
    // If the ad is still loading, CompleteLoad pays when it arrives, since the banner is visible
    // by then.
    if (unit->state == State::Ready) PostBannerRevenue(*unit);
}

void LocalAdNetwork::HideBanner(const std::string& adUnitId) {
    Unit* unit = Find(AdFormat::Banner, adUnitId);
    // Hiding twice, or hiding an unknown banner, does not reach the screens.
    if (!unit || !unit->bannerVisible) return;
    unit->bannerVisible = false;
    if (IServiceScreens* screens = ServicesSystem::Get().Screens()) screens->HideBanner(adUnitId);
}

bool LocalAdNetwork::IsBannerVisible(const std::string& adUnitId) const {
    const Unit* unit = Find(AdFormat::Banner, adUnitId);
    return unit && unit->bannerVisible;
}

void LocalAdNetwork::PostBannerRevenue(Unit& unit) {
    // One payment per filled ad: hiding and showing the same banner again earns nothing more, and
    // CompleteLoad clears the flag for a new fill.
    if (unit.revenuePaid) return;
    unit.revenuePaid = true;
    const AdInfo info = InfoFor(AdFormat::Banner, unit.id);
    Post([id = unit.id, info] { AdMediation::Banner().revenuePaid.Raise(id, info); });
}

// Counts accepted loads only; requests ignored because the unit was busy or already Ready are not
// included.
int LocalAdNetwork::LoadRequests(const std::string& adUnitId) const {
    for (const Unit& unit : units_)
        if (unit.id == adUnitId) return unit.loadRequests;
    return 0;
}

void LocalAdNetwork::Reset() {
    // Load counts and generations go with the units, so a unit used again starts from zero.
    units_.clear();
    showing_.reset();
}

}  // namespace engine
