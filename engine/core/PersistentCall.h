#pragma once
// A call that a scene binds to a widget's event (a button's click, a slider's change): a target component
// (or game object), a method registered by name with engine::Messages, and the argument it gets — none, a
// fixed int, float, bool, text or object, or the event's own value (Dynamic: a slider's new value).
// Calls to a target that has been destroyed are skipped; a method the target does not have is logged.

#include <string>

#include "engine/core/Messages.h"
#include "engine/core/Object.h"

namespace engine {

enum class PersistentArgument : uint8_t { None, Dynamic, Int, Float, Bool, String, Object };

struct PersistentCall {
    Ref<Object> target;
    std::string method;
    PersistentArgument argument = PersistentArgument::None;
    int intArgument = 0;
    float floatArgument = 0.0f;
    bool boolArgument = false;
    std::string stringArgument;
    Ref<Object> objectArgument;

    static PersistentCall Void(Object* target, std::string method);
    static PersistentCall WithInt(Object* target, std::string method, int value);
    static PersistentCall WithFloat(Object* target, std::string method, float value);
    static PersistentCall WithObject(Object* target, std::string method, Object* value);
    static PersistentCall WithEventValue(Object* target, std::string method);

    // Calls the method with the bound argument (or `eventValue` for Dynamic). False if it did not run.
    bool Invoke(const MessageArg& eventValue) const;
};

}  // namespace engine
