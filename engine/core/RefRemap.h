#pragma once
// Internal: the slot redirection used while an object tree is copied (see Lifetime.h).

#include <cstdint>
#include <unordered_map>

#include "engine/core/Object.h"

namespace engine::detail {

struct RefRemap {
    std::unordered_map<uint32_t, uint32_t> map;  // original slot -> slot reserved for the copy
};

uint32_t AllocateSlot();
// Returns a reserved slot that no object took.
void ReleaseSlot(uint32_t index);
// The next Object constructed takes this reserved slot instead of a new one.
void AdoptSlotForNextObject(uint32_t index);
// Objects built while set get negative instance ids (templates).
void SetTemplateIds(bool negative);
bool TemplateIds();

// Redirects Refs for the lifetime of the scope.
class RemapScope {
public:
    explicit RemapScope(RefRemap& remap) : previous_(g_activeRemap) { g_activeRemap = &remap; }
    ~RemapScope() { g_activeRemap = previous_; }
    RemapScope(const RemapScope&) = delete;
    RemapScope& operator=(const RemapScope&) = delete;

private:
    RefRemap* previous_;
};

}  // namespace engine::detail
