#pragma once
// A callable bound to an owner and one of its operations, kept in a small fixed buffer: no heap
// allocation when it is made, copied or called. Listener lists, tryers and filters of the event
// primitives are built from it.
//
//   Vardex::Delegate<void(const float&)> d{this, &Health::OnChanged};     // owner + member function
//   list.Add(Vardex::Bind<&Health::OnDeath>(this));                       // member known at compile time
//   Vardex::Delegate<bool()> t{this, [](Health& h) { return h.Alive(); }}; // owner + small lambda
//   Vardex::Delegate<void()> f{&FreeFunction};                            // no owner
//
// Identity is the owner plus the operation: two delegates built separately from the same owner and the
// same member function (or the same lambda type with the same captures) compare equal, so a freshly built
// one removes an earlier one from a list.
//
// Owners that are engine objects (components, game objects) are held by their slot and generation, like
// a Ref: a delegate whose owner was destroyed reads as dead and is never called, and copying a component
// inside Instantiate redirects its delegates to the copy when the owner is inside the copied tree. Other
// owners are held by plain pointer and must outlive the delegate.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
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

// A member function of O's class (or of one of its bases) callable as R(Args...).
template <class O, class Method, class R, class... Args>
concept MemberOf = std::is_member_function_pointer_v<Method> && std::is_invocable_r_v<R, Method, O*, Args...>;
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
    // Room for a member function pointer (two words on the usual ABIs) or a lambda of that size.
    static constexpr std::size_t kStorageSize = 2 * sizeof(void*);

    Delegate() noexcept = default;
    Delegate(std::nullptr_t) noexcept {}

    // An owner and one of its member functions (const or not, of the owner's class or of a base).
    template <class C, class M, detail::MemberOf<M C::*, R, Args...> O>
    Delegate(O* owner, M C::*method) noexcept {
        using Method = M C::*;
        if (!owner || !method) return;
        Store(method);
        BindOwner(owner);
        invoke_ = &CallMember<std::remove_const_t<O>, Method>;
    }

    // The same, with the member function fixed at compile time: the call goes straight to it.
    template <auto Method, detail::MemberOf<decltype(Method), R, Args...> O>
    static Delegate Bind(O* owner) noexcept {
        Delegate d;
        if (!owner) return d;
        d.Store(Method);
        d.BindOwner(owner);
        d.invoke_ = &CallBound<Method, std::remove_const_t<O>>;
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
    template <class O, detail::OwnedCallable<O, R, Args...> F>
    Delegate(O* owner, F&& f) noexcept {
        using Fn = std::decay_t<F>;
        if (!owner) return;
        Store(Fn(std::forward<F>(f)));
        BindOwner(owner);
        if constexpr (std::is_invocable_r_v<R, const Fn&, O&, Args...>)
            invoke_ = &CallWithOwner<std::remove_const_t<O>, Fn>;
        else
            invoke_ = &CallFree<Fn>;
    }

    Delegate(const Delegate& other) noexcept { CopyFrom(other); }
    Delegate& operator=(const Delegate& other) noexcept {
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
        return const_cast<void*>(owner_);
    }
    // Calls with a target read from Target() just before; for lists that check liveness themselves.
    R InvokeOn(void* target, Args... args) const {
        return invoke_(target, storage_, std::forward<Args>(args)...);
    }

    friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
        return a.kind_ == b.kind_ && a.owner_ == b.owner_ && a.slot_ == b.slot_ &&
               a.generation_ == b.generation_ && std::memcmp(a.storage_, b.storage_, kStorageSize) == 0;
    }

private:
    using Invoker = R (*)(void* target, const unsigned char* storage, Args... args);

    template <class T>
    void Store(const T& op) noexcept {
        static_assert(sizeof(T) <= kStorageSize, "the callable is too large for a Delegate: capture less");
        static_assert(alignof(T) <= alignof(void*), "the callable is over-aligned for a Delegate");
        static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                      "a Delegate keeps only trivially copyable callables (pointers and plain values)");
        ::new (static_cast<void*>(storage_)) T(op);
        kind_ = &detail::kDelegateKind<T>;
    }

    template <class O>
    void BindOwner(O* owner) noexcept {
        using Plain = std::remove_const_t<O>;
        if constexpr (std::is_base_of_v<engine::Object, Plain>) {
            const engine::Object* object = owner;
            slot_ = object->SlotIndex();
            generation_ = object->SlotGeneration();
        } else {
            owner_ = static_cast<const void*>(owner);
        }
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
    template <class Fn>
    static R CallFree(void*, const unsigned char* storage, Args... args) {
        return Call(Stored<Fn>(storage), std::forward<Args>(args)...);
    }
    template <class O, class Fn>
    static R CallWithOwner(void* target, const unsigned char* storage, Args... args) {
        return Call(Stored<Fn>(storage), *OwnerFrom<O>(target), std::forward<Args>(args)...);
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
    alignas(void*) unsigned char storage_[kStorageSize] = {};
};

// An approver: returns true to allow.
using TryerDelegate = Delegate<bool()>;

// Bind<&Class::Method>(owner): an owner and a member function fixed at compile time, for any delegate
// type that can call it. One indirect call less than {owner, &Class::Method} on every call, and equal to it.
template <auto Method, class O>
struct BoundMethod {
    O* owner;
    template <class Signature>
    operator Delegate<Signature>() const noexcept {
        return Delegate<Signature>::template Bind<Method>(owner);
    }
};
template <auto Method, class O>
BoundMethod<Method, O> Bind(O* owner) noexcept {
    static_assert(std::is_member_function_pointer_v<decltype(Method)>, "Bind takes a member function");
    return {owner};
}

}  // namespace Vardex
