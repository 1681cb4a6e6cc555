#pragma once
// The analytics client: named events with a parameter text ("level_start" with "{ Level: 2}"), kept in a
// buffer and sent in batches. The local backend "sends" by appending one JSON object per event to
// analytics.jsonl in the data folder: {"name", "parameterText", "time" (UTC, ISO 8601), "sessionId"}, in
// the order the events were logged.
//
// The buffer is sent when SendBuffered() is called, when it holds analytics.maxBufferedEvents events,
// analytics.flushIntervalSeconds (real time) after the first buffered event, and when the engine shuts
// down. A send that cannot write keeps the events for the next try, so nothing is lost to a full disk;
// at shutdown there is no next try, and the events that could not be written are reported as lost.
// The file only grows at its end (see JsonLinesFile) and is rotated at 1 MB.
//
//   engine::Analytics::LogEvent("level_start", "{ Level: 2}");
//   engine::Analytics::SendBuffered();

#include <string>
#include <string_view>

namespace engine {

class Analytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // An event without a name is dropped with a warning.
    static void LogEvent(std::string_view name, std::string_view parameterText = {});
    // Writes every buffered event now. False (and the events kept) when the file could not be written.
    static bool SendBuffered();
    static size_t BufferedCount();

    // One id per engine session, a 36-character GUID; also stamped on the publisher's game events.
    static const std::string& SessionId();

    // Sends what is buffered, then forgets everything (engine shutdown).
    static void Shutdown();
};

}  // namespace engine
