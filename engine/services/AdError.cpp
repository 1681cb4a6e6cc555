/*
 * Translates ad error codes to text and back through one table, with decimal digits standing in
 * for numbers the table lacks, so 77 becomes "77" and parses back to 77.
 */
#include "engine/services/AdError.h"

#include <array>
#include <utility>

#include "engine/math/StdCompat.h"

namespace engine {
namespace {

// The row count is written out: raise it with each new code. A count larger than the rows would
// add a row with an empty name, and "" would then parse as 0.
constexpr std::array<std::pair<AdErrorCode, std::string_view>, 10> kNames{{
    {AdErrorCode::Unspecified, "Unspecified"},
    {AdErrorCode::NoFill, "NoFill"},
    {AdErrorCode::NoNetwork, "NoNetwork"},
    {AdErrorCode::NetworkTimeout, "NetworkTimeout"},
    {AdErrorCode::LoadFailed, "LoadFailed"},
    {AdErrorCode::NotInitialized, "NotInitialized"},
    {AdErrorCode::InvalidAdUnit, "InvalidAdUnit"},
    {AdErrorCode::DisplayFailed, "DisplayFailed"},
    {AdErrorCode::NotReady, "NotReady"},
    {AdErrorCode::AlreadyShowing, "AlreadyShowing"},
}};

}  // namespace

std::string AdErrorCodeName(int code) {
    for (const auto& [value, name] : kNames)
        if (static_cast<int>(value) == code) return std::string(name);
    return std::to_string(code);
}

std::optional<int> ParseAdErrorCode(std::string_view text) {
    for (const auto& [value, name] : kNames)
        if (name == text) return static_cast<int>(value);
    int number = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, number);
    // from_chars stops at the first character it cannot use, so "12x" leaves ptr short of the end
    // and is refused; a number too large for int sets ec.
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return number;
}

}  // namespace engine
