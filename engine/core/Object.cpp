/*
 * Gives every Object a slot in a global table, plus an instance id, and builds readable type
 * names. A reference is a slot index with a generation; the destructor raises the slot's
 * generation, so older references no longer match once the slot is reused. Copying a tree adds two
 * steps: slots are reserved ahead and adopted by the next object constructed, and RemapRef
 * redirects references to them.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/RefRemap.h"

namespace engine {
namespace detail {

ObjectTable g_objects;
RefRemap* g_activeRemap = nullptr;

namespace {
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
int g_nextInstanceId = 0;
uint32_t g_adoptSlot = 0;  // a slot reserved for the next object constructed (0: none)
bool g_negativeIds = false;

// Capacity goes 1024, 2048, 4096 and so on. The array moves, so no pointer or reference to a slot
// may be kept across an allocation.
void Grow() {
    uint32_t capacity = g_objects.capacity ? g_objects.capacity * 2 : 1024;
    auto* slots = new ObjectSlot[capacity];
    for (uint32_t i = 0; i < g_objects.size; ++i) slots[i] = g_objects.slots[i];
    delete[] g_objects.slots;
    g_objects.slots = slots;
    g_objects.capacity = capacity;
}
}  // namespace

uint32_t AllocateSlot() {
    // The slot freed last is reused first, with the generation it was given on release.
    if (!FreeSlots().empty()) {
        uint32_t index = FreeSlots().back();
        FreeSlots().pop_back();
        return index;
    }
    if (g_objects.size == 0) {
        // Slot 0 is never handed out, so a zero Ref is always null.
        if (g_objects.capacity == 0) Grow();
        g_objects.size = 1;
        g_objects.slots[0].generation = 0xFFFFFFFFu;
    }
    if (g_objects.size == g_objects.capacity) Grow();
    return g_objects.size++;
}

void AdoptSlotForNextObject(uint32_t index) {
    g_adoptSlot = index;
}

void ReleaseSlot(uint32_t index) {
    DEADSTOP_ASSERT(index != 0 && index < g_objects.size && g_objects.slots[index].object == nullptr);
    ObjectSlot& s = g_objects.slots[index];
    s.object = nullptr;
    // Generation 0 is skipped on wrap: 0xFFFFFFFF goes to 1.
    if (++s.generation == 0) s.generation = 1;
    FreeSlots().push_back(index);
}
void SetTemplateIds(bool negative) {
    g_negativeIds = negative;
}
bool TemplateIds() {
    return g_negativeIds;
}

// Leaves the reference alone when no remap is active or its target isn't being copied.
void RemapRef(uint32_t& index, uint32_t& generation) {
    if (!g_activeRemap) return;
    auto it = g_activeRemap->map.find(index);
    if (it == g_activeRemap->map.end()) return;
    if (g_objects.slots[index].generation != generation) return;  // a stale ref stays stale
    index = it->second;
    generation = g_objects.slots[index].generation;
}

}  // namespace detail

void Object::TakeSlot() {
    using namespace detail;
    if (g_adoptSlot) {
        DEADSTOP_ASSERT(g_adoptSlot < g_objects.size && g_objects.slots[g_adoptSlot].object == nullptr);
        slot_ = g_adoptSlot;
        // Cleared at once, so only one object can adopt the slot.
        g_adoptSlot = 0;
    } else {
        slot_ = AllocateSlot();
    }
    generation_ = g_objects.slots[slot_].generation;
    g_objects.slots[slot_].object = this;
    // Both signs share one counter: the third object gets 3, or -3 while template ids are on.
    instanceId_ = g_negativeIds ? -(++g_nextInstanceId) : ++g_nextInstanceId;
}

Object::Object() {
    TakeSlot();
}
Object::Object(std::string name) : name_(std::move(name)) {
    TakeSlot();
}
// Only the name is copied; the new object takes its own slot and id.
Object::Object(const Object& other) : name_(other.name_) {
    TakeSlot();
}

Object::~Object() {
    using namespace detail;
    DEADSTOP_ASSERT(slot_ < g_objects.size && g_objects.slots[slot_].object == this &&
                    g_objects.slots[slot_].generation == generation_);
    ObjectSlot& s = g_objects.slots[slot_];
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;
    FreeSlots().push_back(slot_);
    ++g_objects.released;
}

std::string Object::TypeName() const {
    return detail::DemangledTypeName(typeid(*this).name());
}

std::string detail::DemangledTypeName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    // Falls back to the raw name if demangling fails.
    std::string full = status == 0 && demangled ? demangled.get() : mangled;
    // Strip namespaces, but not inside template arguments.
    size_t cut = std::string::npos;
    int depth = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] == '<') ++depth;
        if (full[i] == '>') --depth;
        // Keeps the position of the last outer "::", at its second colon: "a::B<c::D>" sets cut to
        // 2 and yields "B<c::D>".
        if (depth == 0 && full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') cut = i + 1;
    }
    return cut == std::string::npos ? full : full.substr(cut + 1);
}

std::string Object::ToString() const {
    return Name() + " (" + TypeName() + ")";
}

}  // namespace engine
