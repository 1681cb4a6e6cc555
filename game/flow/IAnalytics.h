#pragma once
// What the game asks of an analytics service: named events with a parameter text ("game_start" with
// "{gameStartcount: 3}"). The game reaches the current client through GameAnalytics::Client(), so the
// recording stand-in can be swapped for a real service client without touching the callers. A client
// may buffer events; SendBuffered asks it to send them now.

#include <string_view>

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void LogEvent(std::string_view name, std::string_view parameterText) = 0;
    virtual void SendBuffered() = 0;
};
