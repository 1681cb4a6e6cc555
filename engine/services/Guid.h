#pragma once
// GUID texts: the 36-character form 8-4-4-4-12 of hexadecimal digits (the push application id, the
// analytics session id).

#include <string>
#include <string_view>

namespace engine {

class Guid {
public:
    static constexpr size_t kLength = 36;
    // True for exactly 36 characters: hexadecimal digits (either case) with '-' at 8, 13, 18 and 23.
    static bool IsValid(std::string_view text);
    // A new random (version 4) GUID in lower case. Uses its own entropy source, never the game's
    // seeded generator, so making one does not change a seeded run.
    static std::string New();
};

}  // namespace engine
