/*
 * Passes both calls on unchanged and keeps no state itself.
 */
#include "game/flow/ServiceAnalytics.h"

#include "engine/services/Analytics.h"

void ServiceAnalytics::LogEvent(std::string_view name, std::string_view parameterText) {
    engine::Analytics::LogEvent(name, parameterText);
}

void ServiceAnalytics::SendBuffered() {
    engine::Analytics::SendBuffered();
}
