/*
 * Converts review error codes to names and back through one table, so both directions agree.
 */
#include "engine/services/ReviewError.h"

#include <array>
#include <utility>

namespace engine {
namespace {

constexpr std::array<std::pair<ReviewErrorCode, std::string_view>, 6> kNames{{
    {ReviewErrorCode::NoError, "NoError"},
    {ReviewErrorCode::NetworkError, "NetworkError"},
    {ReviewErrorCode::ServiceUnavailable, "ServiceUnavailable"},
    {ReviewErrorCode::StoreNotFound, "StoreNotFound"},
    {ReviewErrorCode::InvalidRequest, "InvalidRequest"},
    {ReviewErrorCode::InternalError, "InternalError"},
}};

}  // namespace

std::string ReviewErrorCodeName(ReviewErrorCode code) {
    for (const auto& [value, name] : kNames)
        if (value == code) return std::string(name);
    // A value outside the table gives its number as text: 9 becomes "9", which does not parse
    // back.
    return std::to_string(static_cast<int>(code));
}

// The match is exact and case-sensitive: "NetworkError" is found, "networkerror" gives nullopt.
std::optional<ReviewErrorCode> ParseReviewErrorCode(std::string_view name) {
    for (const auto& [value, text] : kNames)
        if (text == name) return value;
    return std::nullopt;
}

}  // namespace engine
