#pragma once
// Calls by method name: GameObject::SendMessage (animation events, scene-bound actions) and
// Behaviour::Invoke. A class makes a method callable by name once, usually in its .cpp file:
//
//   static const bool registered = engine::Messages::Register<&ZombieNPC::GoToPlayer>("GoToPlayer");
//
// Methods may take no argument or one int, float, bool, std::string or Object* argument.

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

class Component;
class Object;

using MessageArg = std::variant<std::monostate, int, float, bool, std::string, Object*>;

class Messages {
public:
    using Thunk = bool (*)(Component& target, const MessageArg& arg);

    template <auto Method>
    static bool Register(std::string_view name) {
        Add(name, &Call<Method>);
        return true;
    }

    // Calls every registered method of that name that the target's class has. True if one was called.
    static bool Dispatch(Component& target, std::string_view name, const MessageArg& arg = {});
    static bool HasHandler(std::string_view name);

private:
    static void Add(std::string_view name, Thunk thunk);

    template <class C, class R>
    static C* Target(Component& c, R (C::*)()) {
        return dynamic_cast<C*>(&c);
    }
    template <class C, class R, class A>
    static C* Target(Component& c, R (C::*)(A)) {
        return dynamic_cast<C*>(&c);
    }

    template <class A>
    static bool Convert(const MessageArg& arg, std::decay_t<A>& out) {
        using T = std::decay_t<A>;
        if (auto* v = std::get_if<T>(&arg)) {
            out = *v;
            return true;
        }
        if constexpr (std::is_arithmetic_v<T>) {
            if (auto* i = std::get_if<int>(&arg)) return out = static_cast<T>(*i), true;
            if (auto* f = std::get_if<float>(&arg)) return out = static_cast<T>(*f), true;
            if (std::holds_alternative<std::monostate>(arg)) return out = T{}, true;
        } else if constexpr (std::is_pointer_v<T>) {
            if (auto* o = std::get_if<Object*>(&arg)) return out = dynamic_cast<T>(*o), true;
            if (std::holds_alternative<std::monostate>(arg)) return out = nullptr, true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (std::holds_alternative<std::monostate>(arg)) return out.clear(), true;
        }
        return false;
    }

    template <class C, class R>
    static bool Invoke(C* self, R (C::*m)(), const MessageArg&) {
        (self->*m)();
        return true;
    }
    template <class C, class R, class A>
    static bool Invoke(C* self, R (C::*m)(A), const MessageArg& arg) {
        std::decay_t<A> value{};
        if (!Convert<A>(arg, value)) return false;
        (self->*m)(value);
        return true;
    }

    template <auto Method>
    static bool Call(Component& c, const MessageArg& arg) {
        auto* self = Target(c, Method);
        return self && Invoke(self, Method, arg);
    }
};

}  // namespace engine
