/*
 * Turns game-started and game-finished calls into JSON objects and writes them to a file a little
 * later. Both calls build their own fields and pass through Queue, which adds the common ones and
 * posts a single flush for however many calls arrive before it runs. Flush appends the whole
 * pending list and empties it only on success. Unlike the analytics client, a failed write here
 * sets no timer of its own.
 */
#include "engine/services/GameEvents.h"

#include "engine/core/Debug.h"
#include "engine/services/Analytics.h"
#include "engine/services/JsonLinesFile.h"
#include "engine/services/ServicesSystem.h"
#include "engine/services/WallClock.h"

namespace engine {
namespace {

struct GameEventsState {
    std::vector<ordered_json> pending;
    bool flushScheduled = false;
    JsonLinesFile file{GameEvents::kFileName};
};

GameEventsState& State() {
    static GameEventsState state;
    return state;
}

ordered_json PropertiesJson(const GameEventProperties& properties) {
    // Starts as an explicit object because a default JSON value is null: without properties the
    // line must read {} and not null.
    ordered_json object = ordered_json::object();
    // A key given twice ends up once, with the last value.
    for (const auto& [key, value] : properties) object[key] = value;
    return object;
}

// Takes the event by value and moves it into the list. The fields are added in the order they
// appear in the written line.
void Queue(ordered_json event, const GameEventProperties& properties) {
    event["properties"] = PropertiesJson(properties);
    event["time"] = WallClock::NowIso8601();
    // Shares the analytics session id, so lines of both files can be matched; the call creates the
    // id if there is none yet.
    event["sessionId"] = Analytics::SessionId();
    GameEventsState& state = State();
    state.pending.push_back(std::move(event));
    // Written in the next callback phase; a write that failed is tried again with the next call.
    if (!state.flushScheduled) {
        state.flushScheduled = true;
        ServicesSystem::Get().Post([] {
            // Reset before the write, whatever its outcome, so that the next call can post a flush
            // again. If it stayed set, later calls would only pile up until someone called Flush
            // directly.
            State().flushScheduled = false;
            GameEvents::Flush();
        });
    }
}

}  // namespace

void GameEvents::GameStarted(std::string_view levelText, const GameEventProperties& properties) {
    ordered_json event;
    event["event"] = "game_started";
    event["level"] = std::string(levelText);
    Queue(std::move(event), properties);
}

void GameEvents::GameFinished(bool completed, int64_t score, std::optional<std::string> levelText,
                              const GameEventProperties& properties) {
    ordered_json event;
    event["event"] = "game_finished";
    event["completed"] = completed;
    event["score"] = score;
    // A missing level is written as null, so the key is present in every game_finished line; an
    // empty text stays "".
    event["level"] = levelText ? ordered_json(*levelText) : ordered_json(nullptr);
    Queue(std::move(event), properties);
}

bool GameEvents::Flush() {
    GameEventsState& state = State();
    if (state.pending.empty()) return true;
    if (std::string error = state.file.Append(state.pending); !error.empty()) {
        Debug::LogError(
            "Game events: could not write game-events.jsonl, the events are kept for the next try: " + error);
        return false;
    }
    state.pending.clear();
    return true;
}

size_t GameEvents::PendingCount() {
    return State().pending.size();
}

void GameEvents::Shutdown() {
    Flush();
    // Drops whatever the flush could not write, so it does not reach a later session's file.
    State().pending.clear();
    State().flushScheduled = false;
}

}  // namespace engine
