#pragma once
// The little pieces every mesh file writer shares: the file's z for the engine's z, and 32-bit numbers
// written little-endian whatever the machine's byte order. Used by the writers only.

#include <cstdint>
#include <cstring>

#include "engine/math/StdCompat.h"

namespace procedural {

// The file's z for the engine's z (0 - z keeps 0 as +0 rather than -0).
inline float FileZ(float z) {
    return 0.0f - z;
}

template <class T>
char* PutLittleEndian(char* at, T value) {
    static_assert(sizeof(T) == 4);
    auto bits = std::bit_cast<uint32_t>(value);
    if constexpr (std::endian::native == std::endian::big)
        bits = (bits >> 24) | ((bits >> 8) & 0xff00u) | ((bits << 8) & 0xff0000u) | (bits << 24);
    std::memcpy(at, &bits, 4);
    return at + 4;
}

}  // namespace procedural
