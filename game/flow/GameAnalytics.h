#pragma once
// Where the game finds its analytics client. Until a real service client is installed with SetClient,
// events go to a RecordingAnalytics that writes analytics.log in the persistent data folder.

#include "game/flow/IAnalytics.h"
#include "game/flow/RecordingAnalytics.h"

class GameAnalytics {
public:
    static IAnalytics& Client();
    // Not owned; it must outlive its use. nullptr goes back to the recorder.
    static void SetClient(IAnalytics* client);
    // The stand-in client used while none is set.
    static RecordingAnalytics& Recorder();
};
