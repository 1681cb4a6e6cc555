#pragma once
// The program-wide shake announcement: explosions send where they went off and how far they reach, and
// whoever cares (the first-person camera, the player's ears) listens. It lives with the core because the
// vitals listen too.
//
//   ShakeManager::ShakeEvent.Send(ShakeEventData(position, radius, scale, ShakeType::Explosion));

#include "framework/core/Message.h"
#include "framework/core/ShakeEventData.h"

namespace Vardex {

struct ShakeManager {
    static inline Message<ShakeEventData> ShakeEvent;
};

}  // namespace Vardex
