#pragma once
// The error record that the ad mediation SDK hands to "load failed" and "display failed" handlers: a
// numeric code and the SDK's name for it. A code without a name is named by its number, so a log line
// always says something ("Rewarded ad failed to load with error code: NoFill", or "... code: 77").

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class AdErrorCode : int {
    Unspecified = 0,
    NoFill = 1,     // the network had no ad for the unit
    NoNetwork = 2,  // no internet reachability at the time of the request
    NetworkTimeout = 3,
    LoadFailed = 4,
    NotInitialized = 5,  // a request before the SDK was initialised
    InvalidAdUnit = 6,   // an empty unit id, or a unit of another format
    DisplayFailed = 10,
    NotReady = 11,        // show without a loaded ad
    AlreadyShowing = 12,  // show while another full-screen ad is on screen
};

// The name of a code, or its decimal number when it has none.
std::string AdErrorCodeName(int code);
// A code from its name or its decimal number; nullopt for anything else.
std::optional<int> ParseAdErrorCode(std::string_view text);

struct AdErrorInfo {
    int code = 0;
    std::string message;

    AdErrorInfo() = default;
    AdErrorInfo(int code_, std::string message_) : code(code_), message(std::move(message_)) {}
    AdErrorInfo(AdErrorCode code_, std::string message_)
        : code(static_cast<int>(code_)), message(std::move(message_)) {}

    std::string CodeName() const { return AdErrorCodeName(code); }
};

}  // namespace engine
