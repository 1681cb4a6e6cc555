#pragma once
// The callbacks of each ad format, in the order a placement registers them. Every handler gets the ad
// unit id first, then the information record, the error record (and for a display failure the ad's
// record), or the reward and the record. They are raised only from the services' callback phase.

#include <string>

#include "engine/core/Event.h"
#include "engine/services/AdError.h"
#include "engine/services/AdRecords.h"

namespace engine {

using AdInfoEvent = Event<const std::string&, const AdInfo&>;
using AdLoadErrorEvent = Event<const std::string&, const AdErrorInfo&>;
using AdDisplayErrorEvent = Event<const std::string&, const AdErrorInfo&, const AdInfo&>;
using AdRewardEvent = Event<const std::string&, const AdReward&, const AdInfo&>;

struct RewardedAdEvents {
    AdInfoEvent loaded;
    AdLoadErrorEvent loadFailed;
    AdDisplayErrorEvent displayFailed;
    AdInfoEvent displayed;
    AdInfoEvent clicked;
    AdInfoEvent hidden;
    AdRewardEvent rewardReceived;
    AdInfoEvent revenuePaid;

    // Drops every handler (assigning an Event keeps its own handlers, so a reset must clear them).
    void Clear() {
        loaded.Clear();
        loadFailed.Clear();
        displayFailed.Clear();
        displayed.Clear();
        clicked.Clear();
        hidden.Clear();
        rewardReceived.Clear();
        revenuePaid.Clear();
    }
};

struct InterstitialAdEvents {
    AdInfoEvent loaded;
    AdLoadErrorEvent loadFailed;
    AdDisplayErrorEvent displayFailed;
    AdInfoEvent hidden;
    AdInfoEvent revenuePaid;

    void Clear() {
        loaded.Clear();
        loadFailed.Clear();
        displayFailed.Clear();
        hidden.Clear();
        revenuePaid.Clear();
    }
};

struct BannerAdEvents {
    AdInfoEvent loaded;
    AdLoadErrorEvent loadFailed;
    AdInfoEvent clicked;
    AdInfoEvent revenuePaid;

    void Clear() {
        loaded.Clear();
        loadFailed.Clear();
        clicked.Clear();
        revenuePaid.Clear();
    }
};

}  // namespace engine
