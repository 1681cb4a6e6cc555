#pragma once
// An analytics client that sends nothing anywhere: it keeps every event in memory (for tests) and
// appends it as one JSON line, {"event":"game_start","parameters":"{gameStartcount: 1}"}, to
// analytics.log in its folder, so headless runs can be checked from outside.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/flow/IAnalytics.h"

class RecordingAnalytics final : public IAnalytics {
public:
    struct Event {
        std::string name;
        std::string parameterText;
        friend bool operator==(const Event&, const Event&) = default;
    };

    static constexpr std::string_view kLogFileName = "analytics.log";

    // With no folder, the log goes to the persistent data folder of the moment of each event.
    explicit RecordingAnalytics(std::filesystem::path folder = {});

    // Kept in memory always; a log file that cannot be read or written is logged and left as it is.
    void LogEvent(std::string_view name, std::string_view parameterText) override;
    // Nothing is buffered; counts the requests (and how many events were logged at each).
    void SendBuffered() override { sends_.push_back(events_.size()); }

    const std::vector<Event>& Events() const { return events_; }
    // For each send request, the number of events logged before it.
    const std::vector<size_t>& Sends() const { return sends_; }
    void Clear() {
        events_.clear();
        sends_.clear();
    }
    std::filesystem::path LogPath() const;

private:
    std::filesystem::path folder_;
    std::vector<Event> events_;
    std::vector<size_t> sends_;
};
