#pragma once
// The analytics client the game runs with: hands each event to the engine's analytics service (which
// writes analytics.jsonl in the data folder). Tests keep the RecordingAnalytics stand-in.

#include "game/flow/IAnalytics.h"

class ServiceAnalytics final : public IAnalytics {
public:
    void LogEvent(std::string_view name, std::string_view parameterText) override;
    void SendBuffered() override;
};
