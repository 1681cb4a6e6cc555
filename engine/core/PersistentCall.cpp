/*
 * Builds bound calls and runs them through the message system. The factories all start from Void,
 * which sets target and method, then tag the kind of argument and fill the one field that kind
 * reads. Invoke uses the tag to pick that field, or the event's own value, and sends it by method
 * name to a component or a game object.
 */
#include "engine/core/PersistentCall.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

PersistentCall PersistentCall::Void(Object* target, std::string method) {
    PersistentCall c;
    c.target = target;
    c.method = std::move(method);
    return c;
}
PersistentCall PersistentCall::WithInt(Object* target, std::string method, int value) {
    PersistentCall c = Void(target, std::move(method));
    c.argument = PersistentArgument::Int;
    c.intArgument = value;
    return c;
}
PersistentCall PersistentCall::WithFloat(Object* target, std::string method, float value) {
    PersistentCall c = Void(target, std::move(method));
    c.argument = PersistentArgument::Float;
    c.floatArgument = value;
    return c;
}
PersistentCall PersistentCall::WithObject(Object* target, std::string method, Object* value) {
    PersistentCall c = Void(target, std::move(method));
    c.argument = PersistentArgument::Object;
    c.objectArgument = value;
    return c;
}
PersistentCall PersistentCall::WithEventValue(Object* target, std::string method) {
    PersistentCall c = Void(target, std::move(method));
    c.argument = PersistentArgument::Dynamic;
    return c;
}

bool PersistentCall::Invoke(const MessageArg& eventValue) const {
    // A destroyed target resolves to null here and, like an empty method name, returns false
    // without a log line.
    Object* t = target.Get();
    if (!t || method.empty()) return false;
    MessageArg arg;
    switch (argument) {
        case PersistentArgument::None:
            break;
        case PersistentArgument::Dynamic:
            arg = eventValue;
            break;
        case PersistentArgument::Int:
            arg = intArgument;
            break;
        case PersistentArgument::Float:
            arg = floatArgument;
            break;
        case PersistentArgument::Bool:
            arg = boolArgument;
            break;
        case PersistentArgument::String:
            arg = stringArgument;
            break;
        case PersistentArgument::Object:
            // The bound object may be gone by now; the call still goes ahead, with null as its
            // argument.
            arg = objectArgument.Get();
            break;
    }
    bool called = false;
    // A target that is neither a component nor a game object takes no branch, so called stays
    // false and the warning is logged.
    if (auto* c = dynamic_cast<Component*>(t))
        called = Messages::Dispatch(*c, method, arg);
    else if (auto* go = dynamic_cast<GameObject*>(t))
        called = go->SendMessage(method, arg);
    if (!called) Debug::LogWarning("Bound action " + method + " did not run on " + t->Name());
    return called;
}

}  // namespace engine
