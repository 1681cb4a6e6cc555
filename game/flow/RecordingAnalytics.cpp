/*
 * Keeps each analytics event in memory and appends it to a log file as one line of JSON. LogEvent
 * does both in turn, asking LogPath for the file every time.
 */
#include "game/flow/RecordingAnalytics.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/io/JsonText.h"
#include "engine/io/SafeFile.h"
#include "game/flow/FileHandler.h"

RecordingAnalytics::RecordingAnalytics(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path RecordingAnalytics::LogPath() const {
    if (folder_.empty()) return FileHandler::GetPath(kLogFileName);
    return folder_ / kLogFileName;
}

void RecordingAnalytics::LogEvent(std::string_view name, std::string_view parameterText) {
    // Stored before the file is touched, so a failed write does not lose the event from memory.
    events_.push_back({std::string(name), std::string(parameterText)});

    // The ordered object keeps insertion order, so "event" comes before "parameters" in each line.
    engine::ordered_json line = engine::ordered_json::object();
    line.emplace("event", std::string(name));
    line.emplace("parameters", std::string(parameterText));

    // Appended and synced: the lines already there are never read or rewritten.
    if (const engine::WriteResult result =
            engine::SafeFile::AppendLines(LogPath(), engine::JsonText::Dump(line) + "\n");
        !result) {
        // A failed write is only logged, so the game carries on.
        engine::Debug::LogError("Could not record the analytics event " + std::string(name) + ": " +
                                result.error);
    }
}
