/*
 * Checks and creates GUID texts in the 8-4-4-4-12 layout, where the dashes sit at indexes 8, 13,
 * 18 and 23 in both methods.
 */
#include "engine/services/Guid.h"

#include <random>

namespace engine {

bool Guid::IsValid(std::string_view text) {
    if (text.size() != kLength) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

std::string Guid::New() {
    // Seeded once per process; later calls continue the same sequence.
    static std::mt19937_64 generator{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdef";
    // Prefilled with dashes, so the loop only has to skip those four positions.
    std::string text(kLength, '-');
    for (size_t i = 0; i < kLength; ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) continue;
        text[i] = kDigits[generator() & 0xF];
    }
    // These two digits overwrite random ones, so they must follow the loop. The second is 8 plus 0
    // to 3, giving 8, 9, a or b.
    text[14] = '4';                               // version 4: random
    text[19] = kDigits[8 + (generator() & 0x3)];  // the variant bits 10xx
    return text;
}

}  // namespace engine
