/*
 * Collects events as JSON objects in a buffer and appends them to a file in batches. LogEvent
 * stamps each event, then either sends at once because the buffer is full or makes sure one timed
 * flush is waiting. All sends go through WriteBuffered, which clears the buffer only after a
 * successful append; SendBuffered and Shutdown differ in what they report on failure. The buffer,
 * the session id and the flush flag live in one static state.
 */
#include "engine/services/Analytics.h"

#include <algorithm>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/services/Guid.h"
#include "engine/services/JsonLinesFile.h"
#include "engine/services/ServicesSystem.h"
#include "engine/services/WallClock.h"

namespace engine {
namespace {

struct AnalyticsState {
    std::vector<ordered_json> buffer;
    std::string sessionId;
    bool flushScheduled = false;
    JsonLinesFile file{Analytics::kFileName};
};

AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

// A timed send may find newer events too; sending them early does no harm. One that cannot write is
// tried again after the same interval.
void ScheduleFlush() {
    // At most one timed flush is meant to wait at a time; LogEvent checks this flag before it
    // schedules another.
    State().flushScheduled = true;
    ServicesSystem& system = ServicesSystem::Get();
    system.Post(
        [] {
            // Cleared before the send, because this timer is used up: on success the next event
            // must be able to start a new one, and on failure ScheduleFlush sets the flag again.
            State().flushScheduled = false;
            if (!Analytics::SendBuffered()) ScheduleFlush();
        },
        system.Settings().analytics.flushIntervalSeconds);
}

}  // namespace

const std::string& Analytics::SessionId() {
    AnalyticsState& state = State();
    // Made on first use and kept until Shutdown empties it. The caller gets a reference to that
    // stored text, so copy it if it must outlive the session.
    if (state.sessionId.empty()) state.sessionId = Guid::New();
    return state.sessionId;
}

void Analytics::LogEvent(std::string_view name, std::string_view parameterText) {
    if (name.empty()) {
        Debug::LogWarning("Analytics: an event without a name was dropped");
        return;
    }
    AnalyticsState& state = State();
    ordered_json event;
    event["name"] = std::string(name);
    event["parameterText"] = std::string(parameterText);
    // Time and session are taken when the event is logged, not when it is written, so a delayed
    // batch still carries the right times.
    event["time"] = WallClock::NowIso8601();
    event["sessionId"] = SessionId();
    state.buffer.push_back(std::move(event));

    const AnalyticsSettings& settings = ServicesSystem::Get().Settings().analytics;
    // A limit of 0 or less counts as 1, which sends each event immediately. After a failed write
    // the buffer stays at the limit, so the next event tries again.
    if (state.buffer.size() >= static_cast<size_t>(std::max(1, settings.maxBufferedEvents))) {
        SendBuffered();
    } else if (!state.flushScheduled) {
        ScheduleFlush();
    }
}

namespace {

// Empty when every buffered event is written (and the buffer cleared), else the error text.
std::string WriteBuffered() {
    AnalyticsState& state = State();
    if (state.buffer.empty()) return {};
    std::string error = state.file.Append(state.buffer);
    if (error.empty()) state.buffer.clear();
    return error;
}

}  // namespace

bool Analytics::SendBuffered() {
    const std::string error = WriteBuffered();
    if (!error.empty()) {
        Debug::LogError(
            "Analytics: could not write analytics.jsonl, the events are kept for the next send: " + error);
    }
    return error.empty();
}

size_t Analytics::BufferedCount() {
    return State().buffer.size();
}

void Analytics::Shutdown() {
    AnalyticsState& state = State();
    const std::size_t count = state.buffer.size();
    if (const std::string error = WriteBuffered(); !error.empty()) {
        // There is no next send: say what happens to them.
        Debug::LogError("Analytics: could not write analytics.jsonl at shutdown, " + std::to_string(count) +
                        " event(s) are lost: " + error);
    }
    // Cleared even when the write failed, so that a later session does not send these events; the
    // next SessionId() call then makes a new id.
    state.buffer.clear();
    state.sessionId.clear();
    state.flushScheduled = false;
}

}  // namespace engine
