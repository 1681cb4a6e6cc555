#pragma once
// The date and time written into service records, so a person reading analytics.jsonl sees when each
// event happened.

#include <string>

namespace engine {

class WallClock {
public:
    // Now in UTC as ISO 8601 with milliseconds: "2026-12-23T12:34:56.789Z".
    static std::string NowIso8601();
};

}  // namespace engine
