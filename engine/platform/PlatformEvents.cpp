/*
 * Keeps the frame's events in one function-local vector, built on first use with room for 256;
 * clearing it keeps the storage for the next frame.
 */
#include "engine/platform/PlatformEvents.h"

namespace engine {

namespace {
std::vector<PlatformEvent>& Events() {
    static std::vector<PlatformEvent> events = [] {
        std::vector<PlatformEvent> v;
        v.reserve(256);
        return v;
    }();
    return events;
}
}  // namespace

const std::vector<PlatformEvent>& PlatformEvents::Frame() {
    return Events();
}
void PlatformEvents::Push(const PlatformEvent& event) {
    Events().push_back(event);
}
void PlatformEvents::BeginFrame() {
    Events().clear();
}

}  // namespace engine
