/*
 * Sends analytics calls to the client last set, or to one shared recorder while none is set.
 */
#include "game/flow/Analytics.h"

namespace {
IAnalytics* g_client = nullptr;
}

IAnalytics& Analytics::Client() {
    return g_client != nullptr ? *g_client : Recorder();
}

void Analytics::SetClient(IAnalytics* client) {
    g_client = client;
}

RecordingAnalytics& Analytics::Recorder() {
    static RecordingAnalytics recorder;
    return recorder;
}
