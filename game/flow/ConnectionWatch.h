#pragma once
// The loading scene's binding of the connection-lost panel: the first frame the device reports no
// internet (when the scene opens, or later while a slow load runs) it asks the loading manager to show
// the panel, which appears 5 seconds later if the level has still not opened. A load that finishes sooner
// takes the panel away with the scene; offline play goes on (rewards and advertisements need the
// internet, the levels do not).

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class LoadingManager;

class ConnectionWatch final : public engine::Behaviour {
public:
    engine::Ref<LoadingManager> manager;

    void Update() override;
};
