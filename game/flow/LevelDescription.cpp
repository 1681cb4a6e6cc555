/*
 * The check stops at the first failure, so when stops 2 and 4 both lack zombies the text names
 * only stop 2.
 */
#include "game/flow/LevelDescription.h"

#include "engine/math/TextFormat.h"

std::string LevelDescription::Problem() const {
    if (stops.empty()) return "level \"" + name + "\" has no stops";
    for (size_t i = 0; i < stops.size(); ++i)
        if (stops[i].zombies.empty())
            return "level \"" + name + "\": stop " + engine::FormatInt(static_cast<int>(i + 1)) +
                   " has no zombies, so the route would never go on from it";
    return {};
}
