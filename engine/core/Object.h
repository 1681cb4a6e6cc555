#pragma once
// The base of everything that lives in a scene: game objects and their components. Each object owns a
// slot in a process-wide table; a Ref<T> names an object by slot and generation, so it reads as null as
// soon as the object is destroyed and can never dangle.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class Object;

namespace detail {

struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// The slot table. A plain global array keeps Ref dereference to two loads and a compare.
struct ObjectTable {
    ObjectSlot* slots = nullptr;
    uint32_t size = 0;
    uint32_t capacity = 0;
    // Counts destroyed objects: while it stands still, raw pointers taken earlier are still good, so a
    // walk that makes calls need not look up its Refs after each one.
    uint64_t released = 0;
};
extern ObjectTable g_objects;

// While an object tree is being copied, Refs that point inside the original tree are redirected to the
// copy as they are copied. Null outside a copy.
struct RefRemap;
extern RefRemap* g_activeRemap;
void RemapRef(uint32_t& index, uint32_t& generation);

std::string DemangledTypeName(const char* mangled);

inline Object* Resolve(uint32_t index, uint32_t generation) {
    if (index >= g_objects.size) return nullptr;
    const ObjectSlot& s = g_objects.slots[index];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace detail

class Object {
public:
    Object();
    explicit Object(std::string name);
    // A copy is a new object with its own identity; only the name is copied.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    virtual const std::string& Name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }

    // Unique for the run; objects kept outside every scene (templates) have negative ids.
    int GetInstanceID() const { return instanceId_; }

    // The bare class name ("Transform", "ZombieNPC"), without namespaces.
    std::string TypeName() const;
    // "<name> (<TypeName>)"
    virtual std::string ToString() const;

    uint32_t SlotIndex() const { return slot_; }
    uint32_t SlotGeneration() const { return generation_; }

protected:
    std::string name_;

private:
    void TakeSlot();
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    int instanceId_ = 0;
};

// A weak handle to an object or component, or to an interface one of them implements (any polymorphic
// T: Ref<IDamageable> resolves through dynamic_cast). Copying is cheap; Get() is null once the target is
// destroyed. Two Refs are equal when they name the same slot and generation, so refs to two different
// destroyed objects differ; a destroyed target still equals nullptr.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (const Object* o = ToObject(target)) {
            index_ = o->SlotIndex();
            generation_ = o->SlotGeneration();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : index_(other.index_), generation_(other.generation_) {
        if (detail::g_activeRemap) [[unlikely]]
            detail::RemapRef(index_, generation_);
    }

    Ref(const Ref& other) : index_(other.index_), generation_(other.generation_) {
        if (detail::g_activeRemap) [[unlikely]]
            detail::RemapRef(index_, generation_);
    }
    Ref& operator=(const Ref& other) {
        index_ = other.index_;
        generation_ = other.generation_;
        if (detail::g_activeRemap) [[unlikely]]
            detail::RemapRef(index_, generation_);
        return *this;
    }

    T* Get() const {
        Object* o = detail::Resolve(index_, generation_);
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(o);
        else
            return dynamic_cast<T*>(o);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    friend bool operator==(const Ref& a, const Ref& b) {
        return a.index_ == b.index_ && a.generation_ == b.generation_;
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    // Any pointer to the target type (const or not): an exact match, so no conversion makes this ambiguous.
    template <class U>
    requires std::is_convertible_v<U*, const T*>
    friend bool operator==(const Ref& a, U* b) { return a.Get() == b; }

    template <class U>
    U* As() const {
        return dynamic_cast<U*>(Get());
    }

    void Reset() { index_ = generation_ = 0; }

private:
    template <class U>
    friend class Ref;
    static const Object* ToObject(const T* target) {
        static_assert(std::is_polymorphic_v<T>, "Ref<T> needs an Object type or a polymorphic interface");
        if constexpr (std::is_base_of_v<Object, T>)
            return target;
        else
            return dynamic_cast<const Object*>(target);
    }
    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // generation 0 is never live
};

}  // namespace engine
