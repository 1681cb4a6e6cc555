/*
 * Turns services.json into settings the services can use, and copes with a file that is absent,
 * damaged or partly wrong. LoadOrCreate sorts the outcomes of reading, stores or sets aside the
 * file where needed, and ends with Validate, which swaps unknown texts for defaults. The tables
 * below tie accepted texts to enum values; Validate, Accepted, ApplyToApplication and AdPolicy
 * search them, so a new row reaches its users together. ApplyToApplication expects validated
 * texts, since it passes over one it cannot find.
 */
#include "engine/services/ServiceSettings.h"

#include <array>
#include <vector>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/io/DataFolder.h"
#include "engine/io/SafeFile.h"
#include "engine/services/AdError.h"
#include "engine/services/ReviewError.h"
#include "engine/io/JsonRecord.h"

namespace engine {
namespace {

// The array size is written by hand in these tables. A size larger than the number of rows would
// leave an entry with an empty name, and Known would then accept an empty text.
constexpr std::array<std::pair<std::string_view, AdWatchPolicy>, 3> kAdPolicies{{
    {"watch", AdWatchPolicy::WatchToEnd},
    {"close", AdWatchPolicy::CloseEarly},
    {"fail", AdWatchPolicy::Fail},
}};

constexpr std::array<std::pair<std::string_view, NetworkReachability>, 3> kReachability{{
    {"lan", NetworkReachability::ReachableViaLocalAreaNetwork},
    {"carrier", NetworkReachability::ReachableViaCarrierDataNetwork},
    {"none", NetworkReachability::NotReachable},
}};

constexpr std::array<std::pair<std::string_view, RuntimePlatform>, 5> kPlatforms{{
    {"android", RuntimePlatform::Android},
    {"linux", RuntimePlatform::LinuxPlayer},
    {"windows", RuntimePlatform::WindowsPlayer},
    {"osx", RuntimePlatform::OSXPlayer},
    {"iphone", RuntimePlatform::IPhonePlayer},
}};

// The match is exact and case-sensitive: "lan" is known, "LAN" is not.
template <class Table>
bool Known(const Table& table, const std::string& text) {
    for (const auto& entry : table)
        if (entry.first == text) return true;
    return false;
}

// Puts the default back when `ok` is false, with one warning naming the field.
bool Check(bool ok, std::string& value, const std::string& fallback, std::string_view key) {
    if (ok) return true;
    Debug::LogWarning(std::string("Services: unknown value for ") + std::string(key) +
                      " in services.json, using \"" + fallback + "\"");
    value = fallback;
    return false;
}

void Store(const std::filesystem::path& path, const ServiceSettings& settings) {
    // Ensure returns an empty text on success. A failure here or in the write is only logged, so
    // the caller carries on with the settings it holds in memory.
    if (std::string error = DataFolder::Ensure(); !error.empty()) {
        Debug::LogError("Services: could not create the data folder for services.json: " + error);
        return;
    }
    if (WriteResult result = SafeFile::WriteText(path, ToJson(settings, 2) + "\n"); !result)
        Debug::LogError("Services: could not write services.json: " + result.error);
}

// Keeps the file as it was (services.json.corrupt, older copies numbered) and stores `settings` instead.
void SetAsideAndStore(const std::filesystem::path& path, const ServiceSettings& settings) {
    std::string error;
    std::filesystem::path dropped;
    // The new file is written only once the original has been moved away; storing after a failed
    // move would overwrite the one copy a person could still repair.
    if (!SafeFile::SetAside(path, &error, &dropped)) {
        Debug::LogError("Services: could not set services.json aside, left it as it is: " + error);
        return;
    }
    if (!dropped.empty())
        Debug::LogWarning("Services: removed the oldest set-aside copy " + dropped.string());
    Store(path, settings);
}

}  // namespace

ServiceSettings ServiceSettings::LoadOrCreate() {
    ServiceSettings settings;
    const std::filesystem::path path = DataFolder::File(kFileName);
    ReadResult read = SafeFile::Read(path, SafeFile::kDataFileLimit);
    // Starts as the read's own message and is replaced if parsing fails, so the single log line
    // after the switch names whichever step went wrong.
    std::string error = read.error;
    std::optional<ordered_json> json;
    switch (read.failure) {
        case ReadFailure::Missing:
            // Returning without Validate is fine here because settings still holds only the
            // defaults.
            Store(path, settings);
            return settings;
        case ReadFailure::Unreadable:
            // Says nothing about the file: it may be fine next time, so it is neither moved nor replaced.
            Debug::LogError(
                "Services: could not read services.json, left it as it is and went on with the "
                "defaults: " +
                error);
            return settings;
        case ReadFailure::NotAFile:
        case ReadFailure::TooLarge:
            break;
        case ReadFailure::None:
            json = JsonText::Parse(*read.text, &error);
            // Well-formed JSON can still have the wrong shape, such as [1, 2]. Parsing succeeds
            // then, so the reason has to be supplied here.
            if (json && !json->is_object()) error = "expected an object";
            break;
    }
    if (!json || !json->is_object()) {
        Debug::LogError("Services: services.json is unreadable, set aside as services.json.corrupt: " +
                        error);
        SetAsideAndStore(path, settings);
        return settings;
    }
    // One bad field costs that field only: every readable setting is kept.
    std::vector<std::string> errors;
    // Fills settings in place, so a field that fails keeps the default it was constructed with.
    // With "adSeconds": "five", adSeconds stays 5.0 and the other ad settings are still read.
    FromJsonValueKeepingGood(*json, settings, errors);
    if (!errors.empty()) {
        for (const std::string& bad : errors) {
            Debug::LogWarning("Services: services.json " + bad + "; using the default for it");
        }
        Debug::LogWarning(
            "Services: kept the original as services.json.corrupt and stored the repaired settings");
        SetAsideAndStore(path, settings);
    }
    // Runs after the store above, so its replacements stay in memory: a reachability of "wifi"
    // becomes "lan" for this run, while the file keeps "wifi" and is warned about again at the
    // next load.
    settings.Validate();
    return settings;
}

bool ServiceSettings::Validate() {
    const ServiceSettings defaults;
    bool ok = true;
    // Joined with &= rather than &&, so one bad field does not stop the later ones from being
    // checked and replaced.
    ok &= Check(Known(kAdPolicies, ads.headlessPolicy), ads.headlessPolicy, defaults.ads.headlessPolicy,
                "ads.headlessPolicy");
    // Empty means no forced failure. It is also the fallback, so a text that does not parse lets
    // loads proceed normally.
    ok &= Check(ads.failLoadsWith.empty() || ParseAdErrorCode(ads.failLoadsWith).has_value(),
                ads.failLoadsWith, "", "ads.failLoadsWith");
    ok &= Check(ads.failDisplaysWith.empty() || ParseAdErrorCode(ads.failDisplaysWith).has_value(),
                ads.failDisplaysWith, "", "ads.failDisplaysWith");
    ok &= Check(push.headlessAnswer == "allow" || push.headlessAnswer == "deny", push.headlessAnswer,
                defaults.push.headlessAnswer, "push.headlessAnswer");
    ok &= Check(ParseReviewErrorCode(review.requestResult).has_value(), review.requestResult,
                defaults.review.requestResult, "review.requestResult");
    ok &= Check(ParseReviewErrorCode(review.launchResult).has_value(), review.launchResult,
                defaults.review.launchResult, "review.launchResult");
    ok &= Check(Known(kReachability, reachability), reachability, defaults.reachability, "reachability");
    ok &= Check(platform.empty() || Known(kPlatforms, platform), platform, defaults.platform, "platform");
    return ok;
}

// An empty platform matches no row, so SetPlatform is not called and Application keeps the
// platform it has.
void ServiceSettings::ApplyToApplication() const {
    for (const auto& [name, value] : kReachability)
        if (name == reachability) Application::SetInternetReachability(value);
    for (const auto& [name, value] : kPlatforms)
        if (name == platform) Application::SetPlatform(value);
}

std::vector<std::string> ServiceSettings::Accepted(std::string_view key) {
    std::vector<std::string> names;
    auto from = [&names](const auto& table) {
        for (const auto& entry : table) names.emplace_back(entry.first);
    };
    if (key == "ads.headlessPolicy") from(kAdPolicies);
    if (key == "reachability") from(kReachability);
    if (key == "platform") from(kPlatforms);
    if (key == "push.headlessAnswer") names = {"allow", "deny"};
    if (key == "review.requestResult" || key == "review.launchResult") {
        // Counts up from 0 until a code's name no longer parses back, so the list follows the enum
        // without a table here. This relies on codes without gaps: with only 0, 1 and 3 defined, 3
        // would be left out.
        for (int code = 0; ParseReviewErrorCode(ReviewErrorCodeName(static_cast<ReviewErrorCode>(code)));
             ++code)
            names.push_back(ReviewErrorCodeName(static_cast<ReviewErrorCode>(code)));
    }
    return names;
}

AdWatchPolicy ServiceSettings::AdPolicy() const {
    for (const auto& [name, value] : kAdPolicies)
        if (name == ads.headlessPolicy) return value;
    // Reached when headlessPolicy was changed through the reference from
    // ServicesSystem::Settings() without a Validate afterwards.
    return AdWatchPolicy::WatchToEnd;
}

}  // namespace engine
