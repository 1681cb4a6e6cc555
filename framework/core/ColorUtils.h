#pragma once
// Colours as "#RRGGBB" text, for rich-text messages.

#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace Vardex {

struct ColorUtils {
    // "#" and the red, green and blue bytes as upper-case hex; alpha is ignored. Pure red gives "#FF0000".
    static std::string ColorToHex(const engine::Color& color);
    // Reads six hex digits (red, green, blue; no "#") into an opaque colour. Anything else is logged and
    // gives opaque black.
    static engine::Color HexToColor(std::string_view hex);
};

}  // namespace Vardex
