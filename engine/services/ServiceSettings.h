#pragma once
// The settings of every outside service, kept in one file, services.json in the data folder: the ad SDK
// key and unit ids, the push application id, the privacy-policy address, the reachability and running
// platform the program pretends to have, and the policies that answer for a person when there is no
// window (watch an ad to the end, close it early, fail it; allow or deny a permission; the review
// result). Keys are never built into the code: the defaults below are placeholders to fill in.
//
// Policies are stored as text so a person can edit the file; unknown texts are reported and replaced by
// the default when the file is read (see Validate).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/JsonFields.h"

namespace engine {

enum class AdWatchPolicy { WatchToEnd, CloseEarly, Fail };

struct AdSettings {
    std::string sdkKey = "ENTER_SDK_KEY_HERE";
    std::string bannerAdUnitId = "ENTER_BANNER_AD_UNIT_ID_HERE";
    std::string interstitialAdUnitId = "ENTER_INTERSTITIAL_AD_UNIT_ID_HERE";
    std::string rewardedAdUnitId = "ENTER_REWARD_AD_UNIT_ID_HERE";
    float fillLatencySeconds = 1.0f;       // a load answers after this long (real time)
    float adSeconds = 5.0f;                // length of a full-screen ad
    float skippableAfterSeconds = 3.0f;    // the close button appears (and "close" closes) after this
    std::string headlessPolicy = "watch";  // watch | close | fail
    std::string failLoadsWith;             // an error code name or number: every load fails with it
    std::string failDisplaysWith;          // likewise for every show

    static constexpr auto Fields() {
        return FieldTable(Field("sdkKey", &AdSettings::sdkKey),
                          Field("bannerAdUnitId", &AdSettings::bannerAdUnitId),
                          Field("interstitialAdUnitId", &AdSettings::interstitialAdUnitId),
                          Field("rewardedAdUnitId", &AdSettings::rewardedAdUnitId),
                          Field("fillLatencySeconds", &AdSettings::fillLatencySeconds),
                          Field("adSeconds", &AdSettings::adSeconds),
                          Field("skippableAfterSeconds", &AdSettings::skippableAfterSeconds),
                          Field("headlessPolicy", &AdSettings::headlessPolicy),
                          Field("failLoadsWith", &AdSettings::failLoadsWith),
                          Field("failDisplaysWith", &AdSettings::failDisplaysWith));
    }
};

struct AnalyticsSettings {
    int32_t maxBufferedEvents = 20;      // a full buffer is written at once
    float flushIntervalSeconds = 30.0f;  // buffered events are written at least this often (real time)

    static constexpr auto Fields() {
        return FieldTable(Field("maxBufferedEvents", &AnalyticsSettings::maxBufferedEvents),
                          Field("flushIntervalSeconds", &AnalyticsSettings::flushIntervalSeconds));
    }
};

struct PushSettings {
    std::string appId = "ENTER_PUSH_APP_ID_HERE";  // a 36-character GUID
    std::string headlessAnswer = "allow";          // allow | deny

    static constexpr auto Fields() {
        return FieldTable(Field("appId", &PushSettings::appId),
                          Field("headlessAnswer", &PushSettings::headlessAnswer));
    }
};

struct ReviewSettings {
    std::string requestResult = "NoError";  // NoError or a review error code name
    std::string launchResult = "NoError";
    float latencySeconds = 0.5f;

    static constexpr auto Fields() {
        return FieldTable(Field("requestResult", &ReviewSettings::requestResult),
                          Field("launchResult", &ReviewSettings::launchResult),
                          Field("latencySeconds", &ReviewSettings::latencySeconds));
    }
};

struct SocialSettings {
    bool initSucceeds = true;
    float screenSecondsAfterInit = 0.0f;  // > 0: the SDK shows its own screen this long after starting

    static constexpr auto Fields() {
        return FieldTable(Field("initSucceeds", &SocialSettings::initSucceeds),
                          Field("screenSecondsAfterInit", &SocialSettings::screenSecondsAfterInit));
    }
};

struct ServiceSettings {
    static constexpr const char* kFileName = "services.json";

    AdSettings ads;
    AnalyticsSettings analytics;
    PushSettings push;
    ReviewSettings review;
    SocialSettings social;
    std::string privacyPolicyUrl = "ENTER_PRIVACY_POLICY_URL_HERE";
    std::string reachability = "lan";  // lan | carrier | none
    std::string platform;              // empty: the real one; else android | linux | windows | osx | iphone

    static constexpr auto Fields() {
        return FieldTable(Field("ads", &ServiceSettings::ads),
                          Field("analytics", &ServiceSettings::analytics),
                          Field("push", &ServiceSettings::push), Field("review", &ServiceSettings::review),
                          Field("social", &ServiceSettings::social),
                          Field("privacyPolicyUrl", &ServiceSettings::privacyPolicyUrl),
                          Field("reachability", &ServiceSettings::reachability),
                          Field("platform", &ServiceSettings::platform));
    }

    // Reads services.json from the data folder. A missing file is created with the defaults. A field
    // of the wrong type gets its default with a warning naming its key path, every other setting is
    // kept, the original is kept as services.json.corrupt and the repaired settings are stored. A file
    // that is malformed, not a regular file or larger than a few MB is set aside and replaced by the
    // defaults; one the system could not read (an input/output error) is left alone and the defaults
    // are used for this run. Never fails: problems are logged.
    static ServiceSettings LoadOrCreate();
    // Replaces every policy, reachability or platform text that is not understood by its default,
    // logging one warning per field. Returns whether everything was understood.
    bool Validate();
    // Hands the reachability and the platform to Application.
    void ApplyToApplication() const;

    // The texts a setting accepts, for messages and command-line checks: "ads.headlessPolicy",
    // "push.headlessAnswer", "review.requestResult" (also launchResult), "reachability", "platform".
    // Empty for any other key.
    static std::vector<std::string> Accepted(std::string_view key);

    AdWatchPolicy AdPolicy() const;
    bool PushAllows() const { return push.headlessAnswer == "allow"; }
};

}  // namespace engine
