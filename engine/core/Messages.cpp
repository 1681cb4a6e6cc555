/*
 * Keeps one table from method name to the thunks registered under it, and dispatches a message by
 * running them against a component.
 */
#include "engine/core/Messages.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
namespace {
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using Table = std::unordered_map<std::string, std::vector<Messages::Thunk>, NameHash, std::equal_to<>>;
// Built on first use, because registrations run during static initialization, in no fixed order
// across source files.
Table& Handlers() {
    static Table table;
    return table;
}
}  // namespace

void Messages::Add(std::string_view name, Thunk thunk) {
    auto& list = Handlers()[std::string(name)];
    for (Thunk t : list)
        if (t == thunk) return;
    list.push_back(thunk);
}

bool Messages::Dispatch(Component& target, std::string_view name, const MessageArg& arg) {
    auto it = Handlers().find(name);
    if (it == Handlers().end()) return false;
    bool handled = false;
    // The |= doesn't short-circuit, so later thunks still run after one has succeeded.
    for (Thunk t : it->second) handled |= t(target, arg);
    return handled;
}

bool Messages::HasHandler(std::string_view name) {
    return Handlers().find(name) != Handlers().end();
}

}  // namespace engine
