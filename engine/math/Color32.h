#pragma once
// A colour as four bytes (0..255 per channel), the form used by hex text, textures and
// vertex colours. Converting from a float Color rounds to the nearest byte; see Color.h.

#include <cstdint>

namespace engine {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
};

constexpr bool operator==(const Color32& p, const Color32& q) {
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
}
constexpr bool operator!=(const Color32& p, const Color32& q) {
    return !(p == q);
}

}  // namespace engine
