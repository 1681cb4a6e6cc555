#pragma once
// The publisher's game-event SDK: a game (a level attempt) started, with the level as text and extra
// properties; a game finished, completed or not, with a score and the level text or none. The local
// backend appends one JSON object per call to game-events.jsonl in the data folder, written in the
// callback phase after the call (and at shutdown), never inside it:
//   {"event":"game_started","level":"2","properties":{},"time":...,"sessionId":...}
//   {"event":"game_finished","completed":false,"score":250,"level":null,"properties":{},...}

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using GameEventProperties = std::vector<std::pair<std::string, std::string>>;

class GameEvents {
public:
    static constexpr const char* kFileName = "game-events.jsonl";

    static void GameStarted(std::string_view levelText, const GameEventProperties& properties = {});
    static void GameFinished(bool completed, int64_t score, std::optional<std::string> levelText,
                             const GameEventProperties& properties = {});

    // Writes the calls not yet written. False (and they are kept) when the file could not be written.
    static bool Flush();
    static size_t PendingCount();

    // Writes what is pending, then forgets everything (engine shutdown).
    static void Shutdown();
};

}  // namespace engine
