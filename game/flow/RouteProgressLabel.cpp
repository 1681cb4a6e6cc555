/*
 * Polls the route driver every frame and turns its state into one line of text. Update works out a
 * stop index, a count of zombies left and whether the player walks, compares the three with what
 * is on screen, and formats the text only when one differs.
 */
#include "game/flow/RouteProgressLabel.h"

#include <string>

#include "engine/math/TextFormat.h"
#include "engine/ui/Text.h"
#include "game/flow/PlayerWaypointsManager.h"

void RouteProgressLabel::Update() {
    const PlayerWaypointsManager* driver = route.Get();
    engine::Text* text = label.Get();
    if (driver == nullptr || text == nullptr) return;
    const auto stopCount = static_cast<int32_t>(driver->playerWaypoints.size());
    const bool walking = driver->isWalking();
    // The index names the stop ahead while walking and until the fight starts; then it has moved on.
    int32_t index = driver->currentWaypointIndex;
    int32_t left = -1;
    // Once the fight has begun, the stop in question is the one before the index. In the second
    // fight of three the index is already 2, so stop 1 in the list is read; with 3 zombies and 2
    // dead the line is "Stop 2 of 3: 1 zombie left". The test for index > 0 keeps the lookup from
    // going below the list.
    if (!walking && index > 0)
        if (const PlayerWaypoint* fought = driver->playerWaypoints[static_cast<size_t>(index - 1)].Get();
            fought != nullptr && fought->IsWaypointActive) {
            --index;
            left = fought->zombieCount - fought->deadZombieCount;
        }
    if (!driver->GameStarted) index = -1;
    if (index == shownIndex_ && left == shownLeft_ && walking == shownWalking_) return;
    shownIndex_ = index;
    shownLeft_ = left;
    shownWalking_ = walking;

    // Covers both a game not yet started, index -1, and a finished route, where the index equals
    // the stop count.
    if (index < 0 || index >= stopCount) {
        text->SetText(std::string());
        return;
    }
    std::string line = walking ? "Walking to stop " : "Stop ";
    line += engine::FormatInt(index + 1) + " of " + engine::FormatInt(stopCount);
    if (left > 0) line += ": " + engine::FormatInt(left) + (left == 1 ? " zombie left" : " zombies left");
    text->SetText(std::move(line));
}
