#include "engine/io/JsonNumber.h"

#include <cmath>
#include <system_error>

#include "engine/math/StdCompat.h"

namespace engine {

ordered_json JsonNumber::FromFloat(float value) {
    if (!std::isfinite(value)) return nullptr;
    // Scientific form gives the fewest digits also for large integral floats, where the plain form would
    // spell out every digit of the exact value (1001206448128 instead of 1.0012064e+12).
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    double shortest = value;
    std::from_chars(text, written.ptr, shortest);
    return shortest;
}

bool JsonNumber::ToFloat(const ordered_json& json, float& out) {
    if (json.is_number_unsigned()) {
        out = static_cast<float>(json.get<ordered_json::number_unsigned_t>());
        return true;
    }
    if (json.is_number_integer()) {
        out = static_cast<float>(json.get<ordered_json::number_integer_t>());
        return true;
    }
    if (!json.is_number_float()) return false;
    const double value = json.get<double>();
    if (!std::isfinite(value)) return false;
    // The double's shortest text is the decimal the file held (any text of up to 15 digits survives a
    // trip through a double), so parsing it as float rounds exactly once.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    float result = 0.0f;
    const auto parsed = std::from_chars(text, written.ptr, result);
    if (parsed.ec == std::errc::result_out_of_range) {
        if (std::fabs(value) >= 1.0) return false;
        result = std::signbit(value) ? -0.0f : 0.0f;
    } else if (parsed.ec != std::errc()) {
        return false;
    }
    out = result;
    return true;
}

bool JsonNumber::ToDouble(const ordered_json& json, double& out) {
    if (!json.is_number()) return false;
    const double value = json.get<double>();
    if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace engine
