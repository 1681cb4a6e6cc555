/*
 * Turns key names into key codes and back. Reading tries a single character first, then the table
 * of names, then a word followed by a number. Writing works from the code: letters and digits
 * first, then the same table, then the numbered ranges.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <string>

#include "engine/math/TextFormat.h"

namespace engine {
namespace {

struct Named {
    const char* name;
    KeyCode key;
};

// Row order matters when a code becomes text: Return gives "return" because that row stands before
// "enter". A count larger than the rows would leave entries with a null name.
constexpr std::array<Named, 28> kNames{{
    {"backspace", KeyCode::Backspace},
    {"tab", KeyCode::Tab},
    {"return", KeyCode::Return},
    {"enter", KeyCode::Return},
    {"escape", KeyCode::Escape},
    {"space", KeyCode::Space},
    {"delete", KeyCode::Delete},
    {"keypadenter", KeyCode::KeypadEnter},
    {"uparrow", KeyCode::UpArrow},
    {"up", KeyCode::UpArrow},
    {"downarrow", KeyCode::DownArrow},
    {"down", KeyCode::DownArrow},
    {"rightarrow", KeyCode::RightArrow},
    {"right", KeyCode::RightArrow},
    {"leftarrow", KeyCode::LeftArrow},
    {"left", KeyCode::LeftArrow},
    {"rightshift", KeyCode::RightShift},
    {"leftshift", KeyCode::LeftShift},
    {"rightcontrol", KeyCode::RightControl},
    {"leftcontrol", KeyCode::LeftControl},
    {"rightalt", KeyCode::RightAlt},
    {"leftalt", KeyCode::LeftAlt},
    {"shift", KeyCode::LeftShift},
    {"control", KeyCode::LeftControl},
    {"ctrl", KeyCode::LeftControl},
    {"alt", KeyCode::LeftAlt},
    {"esc", KeyCode::Escape},
    {"none", KeyCode::None},
}};

// Takes the prefix in any case, then decimal digits only, with a value from 0 to count - 1. For
// "mouse2" out becomes 323 + 2 = 325, Mouse2; "mouse7" is refused and out stays as it was.
bool ParseNumbered(std::string_view name, std::string_view prefix, int first, int count, KeyCode& out) {
    if (name.size() <= prefix.size() || !EqualsIgnoreCase(name.substr(0, prefix.size()), prefix))
        return false;
    int n = 0;
    for (char c : name.substr(prefix.size())) {
        // Stopping once n is over 100 keeps a long run of digits from overflowing the int.
        if (c < '0' || c > '9' || n > 100) return false;
        n = n * 10 + (c - '0');
    }
    if (n < 0 || n >= count) return false;
    out = static_cast<KeyCode>(first + n);
    return true;
}

}  // namespace

bool ParseKeyCode(std::string_view name, KeyCode& out) {
    if (name.size() == 1) {
        const char c = ToLowerAscii(name[0]);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out = static_cast<KeyCode>(c);
            return true;
        }
        if (c == ' ') {
            out = KeyCode::Space;
            return true;
        }
        return false;
    }
    for (const Named& n : kNames)
        if (EqualsIgnoreCase(name, n.name)) {
            out = n.key;
            return true;
        }
    if (ParseNumbered(name, "alpha", KeyIndex(KeyCode::Alpha0), 10, out)) return true;
    if (ParseNumbered(name, "keypad", KeyIndex(KeyCode::Keypad0), 10, out)) return true;
    if (ParseNumbered(name, "mouse", KeyIndex(KeyCode::Mouse0), 7, out)) return true;
    KeyCode f{};
    // F keys count from 1, so the base is one below F1: "f12" gives 281 + 12 = 293. "f0" would
    // land on 281, which is no key, so a local takes the result and out is left alone.
    if (ParseNumbered(name, "f", KeyIndex(KeyCode::F1) - 1, 13, f) &&
        f != static_cast<KeyCode>(KeyIndex(KeyCode::F1) - 1)) {
        out = f;
        return true;
    }
    return false;
}

std::string KeyCodeName(KeyCode key) {
    const int code = KeyIndex(key);
    if ((code >= 'a' && code <= 'z') || (code >= '0' && code <= '9'))
        return std::string(1, static_cast<char>(code >= 'a' ? code - 'a' + 'A' : code));
    for (const Named& n : kNames)
        if (n.key == key && key != KeyCode::None) return n.name;
    const struct {
        const char* prefix;
        KeyCode first;
        int count;
        int base;
    } numbered[] = {{"Alpha", KeyCode::Alpha0, 10, 0},
                    {"Keypad", KeyCode::Keypad0, 10, 0},
                    {"Mouse", KeyCode::Mouse0, 7, 0},
                    {"F", KeyCode::F1, 12, 1}};
    for (const auto& range : numbered) {
        // For 293 the F range gives n = 11, and its base of 1 makes that "F12".
        const int n = code - KeyIndex(range.first);
        if (n >= 0 && n < range.count) return range.prefix + std::to_string(n + range.base);
    }
    return {};
}

}  // namespace engine
