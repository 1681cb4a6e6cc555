#pragma once
// What a container is for. A container matches a requested set of flags when its own flag has no bit
// outside the set, so a container with flag 0 matches every request and
// Matches(Hotbar, Storage | Hotbar) holds.
//
//   inventory->AddItem("9mm Rounds", 30, ItemContainerFlags::AmmoPouch | ItemContainerFlags::Storage);

#include <optional>
#include <utility>
#include <string_view>

namespace Vardex {

enum class ItemContainerFlags : int { Storage = 1, Equipment = 2, Hotbar = 4, External = 8, AmmoPouch = 16 };

constexpr ItemContainerFlags operator|(ItemContainerFlags a, ItemContainerFlags b) {
    return static_cast<ItemContainerFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr ItemContainerFlags operator&(ItemContainerFlags a, ItemContainerFlags b) {
    return static_cast<ItemContainerFlags>(static_cast<int>(a) & static_cast<int>(b));
}

// A container whose flag is `own` serves a request for `requested`.
constexpr bool MatchesFlags(ItemContainerFlags own, ItemContainerFlags requested) {
    return (static_cast<int>(own) & ~static_cast<int>(requested)) == 0;
}

// The flag of that name ("Storage" ... "AmmoPouch"), for data files.
constexpr std::optional<ItemContainerFlags> ItemContainerFlagByName(std::string_view name) {
    constexpr std::pair<std::string_view, ItemContainerFlags> kNames[] = {
        {"Storage", ItemContainerFlags::Storage},     {"Equipment", ItemContainerFlags::Equipment},
        {"Hotbar", ItemContainerFlags::Hotbar},       {"External", ItemContainerFlags::External},
        {"AmmoPouch", ItemContainerFlags::AmmoPouch},
    };
    for (const auto& [text, flag] : kNames)
        if (text == name) return flag;
    return std::nullopt;
}

}  // namespace Vardex
