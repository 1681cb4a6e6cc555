/*
 * Converts colours to hex text and back; unusable text logs an error and gives black.
 */
#include "framework/core/ColorUtils.h"

#include <cctype>

#include "engine/core/Debug.h"

namespace Vardex {

std::string ColorUtils::ColorToHex(const engine::Color& color) {
    return "#" + engine::Color::ToHtmlRGB(color);
}

engine::Color ColorUtils::HexToColor(std::string_view hex) {
    // A leading # makes seven characters and is refused, so text from ColorToHex must lose it
    // first.
    bool sixDigits = hex.size() == 6;
    // The cast matters: isxdigit is undefined for negative char values.
    for (char c : hex) sixDigits = sixDigits && std::isxdigit(static_cast<unsigned char>(c));
    engine::Color color = engine::Color::black;
    if (!sixDigits || !engine::Color::TryParseHtml(hex, color)) {
        engine::Debug::LogError("[ColorUtils] - A colour needs six hex digits (RRGGBB): '" +
                                std::string(hex) + "'");
        return engine::Color::black;
    }
    color.a = 1.0f;
    return color;
}

}  // namespace Vardex
