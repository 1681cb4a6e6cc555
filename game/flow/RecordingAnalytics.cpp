#include "game/flow/RecordingAnalytics.h"

#include <optional>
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
    events_.push_back({std::string(name), std::string(parameterText)});

    engine::ordered_json line = engine::ordered_json::object();
    line.emplace("event", std::string(name));
    line.emplace("parameters", std::string(parameterText));

    // The whole log is rewritten through the crash-safe writer: events are rare, and a torn last line
    // would spoil the file for whoever reads it.
    const std::filesystem::path path = LogPath();
    std::string text;
    if (engine::SafeFile::Exists(path)) {
        std::string error;
        std::optional<std::string> old = engine::SafeFile::ReadText(path, &error);
        if (!old) {
            engine::Debug::LogError("Could not record the analytics event " + std::string(name) + ": " +
                                    error);
            return;
        }
        text = std::move(*old);
        if (!text.empty() && text.back() != '\n') text += '\n';
    }
    text += engine::JsonText::Dump(line);
    text += '\n';
    if (const engine::WriteResult result = engine::SafeFile::WriteText(path, text); !result) {
        engine::Debug::LogError("Could not record the analytics event " + std::string(name) + ": " +
                                result.error);
    }
}
