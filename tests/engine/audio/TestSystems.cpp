// The systems these tests run with (see EngineFixture.h).

#include "../core/EngineFixture.h"

#include "engine/audio/AudioSystem.h"

namespace engine::testing {

void RegisterTestSystems() {
    AudioSystem::Register();
}

}  // namespace engine::testing
