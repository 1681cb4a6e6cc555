/*
 * Client() falls back to one shared recorder, built on first use, whenever the borrowed client
 * pointer is null.
 */
#include "game/flow/GameAnalytics.h"

namespace {
IAnalytics* g_client = nullptr;
}

IAnalytics& GameAnalytics::Client() {
    return g_client != nullptr ? *g_client : Recorder();
}

void GameAnalytics::SetClient(IAnalytics* client) {
    g_client = client;
}

RecordingAnalytics& GameAnalytics::Recorder() {
    static RecordingAnalytics recorder;
    return recorder;
}
