#pragma once
// The error codes of the store's review service, with their names (the game logs the name).

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class ReviewErrorCode : int {
    NoError = 0,
    NetworkError = 1,        // no internet reachability
    ServiceUnavailable = 2,  // the store app cannot be reached
    StoreNotFound = 3,       // no store on this device (every platform but Android)
    InvalidRequest = 4,      // launch with a ticket that is unknown, already used or missing
    InternalError = 5,
};

std::string ReviewErrorCodeName(ReviewErrorCode code);
std::optional<ReviewErrorCode> ParseReviewErrorCode(std::string_view name);

}  // namespace engine
