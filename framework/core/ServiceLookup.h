#pragma once
// Scene services (the surface manager, the audio helper ...) may be missing from a scene. A call that needs
// one then does nothing and says so once, with a warning naming the service; once the service is found
// again a later absence warns again.
//
//   if (auto* audio = ServiceOrWarn<AudioUtils>("AudioUtils")) audio->Play2D(clip, volume);

#include <string>
#include <string_view>

#include "engine/core/Debug.h"

namespace Vardex {

template <class T>
T* ServiceOrWarn(std::string_view serviceName) {
    static bool warned = false;
    if (T* service = T::Instance()) {
        warned = false;
        return service;
    }
    if (!warned) {
        warned = true;
        engine::Debug::LogWarning("There is no " + std::string(serviceName) +
                                  " in the loaded scenes: what needs it does nothing.");
    }
    return nullptr;
}

}  // namespace Vardex
