#pragma once
// A callable bound to an owner and one of its operations, kept in a small fixed buffer: no heap
// allocation when it is made, copied or called. Listener lists, tryers and filters of the event
// primitives are built from it.
//
//   Vardex::Delegate<void(const float&)> d{this, &Health::OnChanged};     // owner + member function
//   list.Add(Vardex::Bind<&Health::OnDeath>(this));                       // member known at compile time
//   Vardex::Delegate<bool()> t{this, [](Health& h) { return h.Alive(); }}; // owner + small lambda
//   Vardex::Delegate<void()> s{slotPtr, &ItemSlot::OnItemChanged};        // owner held by shared_ptr
//   Vardex::Delegate<void()> f{&FreeFunction};                            // no owner
//
// Identity is the owner plus the operation: two delegates built separately from the same owner and the
// same member function (or the same lambda type with the same captures) compare equal, so a freshly built
// one removes an earlier one from a list. Captures are compared byte for byte, so a lambda may capture
// only values whose bytes are their value: pointers, integers and enumerations laid out without padding
// (no floats, no int next to a pointer, no references); anything else does not compile. At most
// kStorageSize bytes.
//
// Owners that are engine objects (components, game objects) are held by their slot and generation, like
// a Ref: a delegate whose owner was destroyed reads as dead and is never called, and copying a component
// inside Instantiate redirects its delegates to the copy when the owner is inside the copied tree. Owners
// given as std::shared_ptr or std::weak_ptr are held weakly the same way: once the last shared_ptr is
// gone the delegate is dead. Other owners are held by plain pointer and must outlive the delegate.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace Vardex {

namespace detail {
// One address per stored operation type: tells apart operations whose bytes happen to match.
template <class T>
inline constexpr char kDelegateKind = 0;
// The owner of a delegate that has none (a free function or a lambda on its own).
inline constexpr char kNoOwner = 0;

// How a delegate may be given its owner: a plain pointer, or a shared_ptr / weak_ptr to a plain object.
template <class P>
struct OwnerPointer {
    static constexpr bool kValid = false;
};
template <class O>
struct OwnerPointer<O*> {
    static constexpr bool kValid = true;
    using Owner = O;
};
template <class O>
struct OwnerPointer<std::shared_ptr<O>> {
    static constexpr bool kValid = !std::is_base_of_v<engine::Object, std::remove_const_t<O>>;
    using Owner = O;
};
template <class O>
struct OwnerPointer<std::weak_ptr<O>> : OwnerPointer<std::shared_ptr<O>> {};
template <class P>
concept OwnerPointerType = OwnerPointer<P>::kValid;
template <class P>
using OwnerOf = typename OwnerPointer<P>::Owner;

// A member function of O's class (or of one of its bases) callable as R(Args...).
template <class O, class Method, class R, class... Args>
concept MemberOf = std::is_member_function_pointer_v<Method> && std::is_invocable_r_v<R, Method, O*, Args...>;
// An owner pointer P whose object has such a member function.
template <class P, class Method, class R, class... Args>
concept OwnerWithMember = OwnerPointerType<P> && MemberOf<OwnerOf<P>, Method, R, Args...>;
// Fits kSize bytes, copies as plain bytes, and every value has one byte pattern (see Delegate::Store).
template <class F, std::size_t kSize>
constexpr bool Storable() {
    if (sizeof(F) > kSize || alignof(F) > alignof(void*)) return false;
    if (!std::is_trivially_copyable_v<F> || !std::is_trivially_destructible_v<F>) return false;
    return std::is_empty_v<F> || std::has_unique_object_representations_v<F>;
}
// A function pointer or callable object (not a delegate D itself) callable as R(Args...).
template <class F, class D, class R, class... Args>
concept FreeCallable = !std::is_same_v<std::decay_t<F>, D> && !std::is_member_pointer_v<std::decay_t<F>> &&
                       std::is_invocable_r_v<R, const std::decay_t<F>&, Args...>;
// A callable object taking (O&, Args...) or (Args...).
template <class F, class O, class R, class... Args>
concept OwnedCallable = !std::is_member_pointer_v<std::decay_t<F>> &&
                        (std::is_invocable_r_v<R, const std::decay_t<F>&, O&, Args...> ||
                         std::is_invocable_r_v<R, const std::decay_t<F>&, Args...>);
}  // namespace detail

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    // Room for a member function pointer (two words on the usual ABIs) or a lambda capturing up to four
    // pointers: a slot interface's owner, its element, an index and one more reference.
    static constexpr std::size_t kStorageSize = 4 * sizeof(void*);

    // True when a callable of type F can be kept (see Store for what each condition means).
    template <class F>
    static constexpr bool CanHold = detail::Storable<F, kStorageSize>();

    Delegate() noexcept = default;
    Delegate(std::nullptr_t) noexcept {}

    // An owner and one of its member functions (const or not, of the owner's class or of a base). The
    // owner is a pointer, or a shared_ptr / weak_ptr to an object that is not an engine object.
    template <class C, class M, detail::OwnerWithMember<M C::*, R, Args...> P>
    Delegate(const P& owner, M C::*method) {
        using O = std::remove_const_t<detail::OwnerOf<P>>;
        if (!method || !BindOwner(owner)) return;
        Store(method);
        invoke_ = &CallMember<O, M C::*>;
    }

    // The same, with the member function fixed at compile time: the call goes straight to it.
    template <auto Method, detail::OwnerWithMember<decltype(Method), R, Args...> P>
    static Delegate Bind(const P& owner) {
        Delegate d;
        if (!d.BindOwner(owner)) return d;
        d.Store(Method);
        d.invoke_ = &CallBound<Method, std::remove_const_t<detail::OwnerOf<P>>>;
        return d;
    }

    // A free function or a small lambda without an owner.
    template <detail::FreeCallable<Delegate, R, Args...> F>
    Delegate(F&& f) noexcept {
        using Fn = std::decay_t<F>;
        if constexpr (std::is_pointer_v<Fn>)
            if (!f) return;
        Store(Fn(std::forward<F>(f)));
        owner_ = &detail::kNoOwner;
        invoke_ = &CallFree<Fn>;
    }

    // An owner and a small lambda, called either with the owner first, f(owner&, args...), or with the
    // arguments only. The first form stays correct when a copied component's delegate is redirected.
    template <detail::OwnerPointerType P, detail::OwnedCallable<detail::OwnerOf<P>, R, Args...> F>
    Delegate(const P& owner, F&& f) {
        using O = detail::OwnerOf<P>;
        using Fn = std::decay_t<F>;
        if (!BindOwner(owner)) return;
        Store(Fn(std::forward<F>(f)));
        if constexpr (std::is_invocable_r_v<R, const Fn&, O&, Args...>)
            invoke_ = &CallWithOwner<std::remove_const_t<O>, Fn>;
        else
            invoke_ = &CallFree<Fn>;
    }

    Delegate(const Delegate& other) noexcept : sharedOwner_(other.sharedOwner_) { CopyFrom(other); }
    Delegate& operator=(const Delegate& other) noexcept {
        sharedOwner_ = other.sharedOwner_;
        CopyFrom(other);
        return *this;
    }

    // Built from something (it may still be dead if its owner was destroyed since).
    bool IsBound() const noexcept { return invoke_ != nullptr; }
    // Bound, and its owner (if any) still exists.
    bool IsLive() const noexcept { return invoke_ != nullptr && Target() != nullptr; }
    explicit operator bool() const noexcept { return IsLive(); }

    // Calls it; a dead or empty delegate is skipped and gives R's empty value.
    R operator()(Args... args) const {
        void* target = invoke_ ? Target() : nullptr;
        if (!target) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return invoke_(target, storage_, std::forward<Args>(args)...);
    }

    // The owner to call on, or null when the owner is gone (lists read it once per entry per call).
    void* Target() const noexcept {
        if (slot_) return engine::detail::Resolve(slot_, generation_);
        if (HasSharedOwner()) [[unlikely]]
            return sharedOwner_.expired() ? nullptr : const_cast<void*>(owner_);
        return const_cast<void*>(owner_);
    }
    // Calls with a target read from Target() just before; for lists that check liveness themselves.
    R InvokeOn(void* target, Args... args) const {
        return invoke_(target, storage_, std::forward<Args>(args)...);
    }

    friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
        return a.kind_ == b.kind_ && a.owner_ == b.owner_ && a.slot_ == b.slot_ &&
               a.generation_ == b.generation_ && std::memcmp(a.storage_, b.storage_, kStorageSize) == 0 &&
               (!a.HasSharedOwner() || SameSharedOwner(a, b));
    }

private:
    using Invoker = R (*)(void* target, const unsigned char* storage, Args... args);
    // generation_ without a slot_: the owner is held through sharedOwner_.
    static constexpr uint32_t kSharedOwner = 1;
    bool HasSharedOwner() const noexcept { return slot_ == 0 && generation_ == kSharedOwner; }

    template <class T>
    void Store(const T& op) noexcept {
        static_assert(sizeof(T) <= kStorageSize,
                      "a Delegate keeps at most 4 pointers' worth of captures: capture a pointer to the data "
                      "instead");
        static_assert(alignof(T) <= alignof(void*), "the callable is over-aligned for a Delegate");
        static_assert(
            std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
            "a Delegate keeps only trivially copyable callables: capture pointers and plain values, "
            "not strings, containers or smart pointers");
        static_assert(
            std::is_empty_v<T> || std::has_unique_object_representations_v<T>,
            "a Delegate tells listeners apart by the bytes of their captures: capture pointers (not "
            "references) and pointer-sized integers (std::intptr_t rather than an int next to a "
            "pointer), no float or double, so that no padding or second form of a value can differ");
        ::new (static_cast<void*>(storage_)) T(op);
        // An empty closure's single byte holds no value; keep it zero so that copies compare equal.
        if constexpr (std::is_empty_v<T>) std::memset(storage_, 0, sizeof(T));
        kind_ = &detail::kDelegateKind<T>;
    }

    // Takes the owner; false (and the delegate stays empty) for a null or expired one.
    template <class O>
    bool BindOwner(O* owner) noexcept {
        if (!owner) return false;
        if constexpr (std::is_base_of_v<engine::Object, std::remove_const_t<O>>) {
            const engine::Object* object = owner;
            slot_ = object->SlotIndex();
            generation_ = object->SlotGeneration();
        } else {
            owner_ = static_cast<const void*>(owner);
        }
        return true;
    }
    template <class O>
    bool BindOwner(const std::shared_ptr<O>& owner) noexcept {
        if (!owner) return false;
        owner_ = static_cast<const void*>(owner.get());
        generation_ = kSharedOwner;
        sharedOwner_ = owner;
        return true;
    }
    template <class O>
    bool BindOwner(const std::weak_ptr<O>& owner) noexcept {
        return BindOwner(owner.lock());
    }
    // The same control block: a new object at a freed owner's address is another owner.
    static bool SameSharedOwner(const Delegate& a, const Delegate& b) noexcept {
        return !a.sharedOwner_.owner_before(b.sharedOwner_) && !b.sharedOwner_.owner_before(a.sharedOwner_);
    }

    template <class O>
    static O* OwnerFrom(void* target) noexcept {
        if constexpr (std::is_base_of_v<engine::Object, O>)
            return static_cast<O*>(static_cast<engine::Object*>(target));
        else
            return static_cast<O*>(target);
    }

    template <class T>
    static const T& Stored(const unsigned char* storage) noexcept {
        return *std::launder(reinterpret_cast<const T*>(storage));
    }

    template <class F, class... A>
    static R Call(F&& f, A&&... a) {
        if constexpr (std::is_void_v<R>)
            std::invoke(std::forward<F>(f), std::forward<A>(a)...);
        else
            return std::invoke(std::forward<F>(f), std::forward<A>(a)...);
    }

    // Kept out of line: inlined where the owner is known, GCC misreads the virtual-call branch of a
    // member pointer call on a small object as an out-of-bounds read (-Warray-bounds).
    template <class O, class Method>
    [[gnu::noinline]] static R CallMember(void* target, const unsigned char* storage, Args... args) {
        return Call(Stored<Method>(storage), OwnerFrom<O>(target), std::forward<Args>(args)...);
    }
    template <auto Method, class O>
    static R CallBound(void* target, const unsigned char*, Args... args) {
        return Call(Method, OwnerFrom<O>(target), std::forward<Args>(args)...);
    }
    // Lambdas are called on a copy of their captures: the delegate may live in an object that the call
    // itself destroys.
    template <class Fn>
    static R CallFree(void*, const unsigned char* storage, Args... args) {
        const Fn fn = Stored<Fn>(storage);
        return Call(fn, std::forward<Args>(args)...);
    }
    template <class O, class Fn>
    static R CallWithOwner(void* target, const unsigned char* storage, Args... args) {
        const Fn fn = Stored<Fn>(storage);
        return Call(fn, *OwnerFrom<O>(target), std::forward<Args>(args)...);
    }

    void CopyFrom(const Delegate& other) noexcept {
        owner_ = other.owner_;
        invoke_ = other.invoke_;
        kind_ = other.kind_;
        slot_ = other.slot_;
        generation_ = other.generation_;
        std::memcpy(storage_, other.storage_, kStorageSize);
        // Inside Instantiate: an owner in the copied tree becomes its copy.
        if (slot_ && engine::detail::g_activeRemap) [[unlikely]]
            engine::detail::RemapRef(slot_, generation_);
    }

    const void* owner_ = nullptr;  // owners that are not engine objects
    Invoker invoke_ = nullptr;
    const void* kind_ = nullptr;
    uint32_t slot_ = 0;  // owners that are engine objects
    uint32_t generation_ = 0;
    std::weak_ptr<const void> sharedOwner_;  // owners given as shared_ptr or weak_ptr
    alignas(void*) unsigned char storage_[kStorageSize] = {};
};

// An approver: returns true to allow.
using TryerDelegate = Delegate<bool()>;

// Bind<&Class::Method>(owner): an owner (pointer, shared_ptr or weak_ptr) and a member function fixed at
// compile time, for any delegate type that can call it. One indirect call less than {owner, &Class::Method}
// on every call, and equal to it.
template <auto Method, class P>
struct BoundMethod {
    P owner;
    template <class Signature>
    operator Delegate<Signature>() const {
        return Delegate<Signature>::template Bind<Method>(owner);
    }
};
template <auto Method, class P>
requires detail::OwnerPointerType<std::decay_t<P>> BoundMethod<Method, std::decay_t<P>> Bind(P&& owner) {
    static_assert(std::is_member_function_pointer_v<decltype(Method)>, "Bind takes a member function");
    return {std::forward<P>(owner)};
}

}  // namespace Vardex
