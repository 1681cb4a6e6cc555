/*
 * Turns a tour file into checked TourStep values. Load reads the text and hands it to Parse, which
 * parses the JSON, checks the top level and has ReadStep build each entry with the help of
 * Seconds, Point and Key. Those helpers throw a Fault at the first problem, and Parse turns it
 * into the error text, so a caller gets a whole tour or none. The ranges checked here are what the
 * runner relies on, since it doesn't check the values again.
 */
#include "apps/vardex-sandbox/TourScript.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Sandbox {
namespace {

using Json = nlohmann::ordered_json;

constexpr float kLongestStep = 600.0f;  // seconds: a step longer than this is a typo

// Thrown inside the parser only, and turned into the error text.
struct Fault {
    // Path of the bad value, such as "steps[2].every"; empty when the file as a whole is wrong.
    std::string where;
    std::string what;
};

// Accepts both ends of the range. The message spells out the limit, so change it together with
// kLongestStep.
float Seconds(const Json& value, const std::string& where) {
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0 ||
        value.get<double>() > kLongestStep)
        throw Fault{where, "expected seconds from 0 to 600"};
    return value.get<float>();
}

// Reads an array of exactly `size` numbers, 2 or 3, each within 10000 of zero. With two, the
// second becomes z: [0, -3.2] gives (0, 0, -3.2). `expected` replaces the error text when the
// numbers aren't metres.
engine::Vector3 Point(const Json& value, size_t size, const std::string& where,
                      const char* expected = nullptr) {
    if (!expected) expected = size == 2 ? "expected [x, z] in metres" : "expected [x, y, z] in metres";
    if (!value.is_array() || value.size() != size) throw Fault{where, expected};
    float v[3] = {0.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < size; ++i) {
        if (!value[i].is_number() || !std::isfinite(value[i].get<double>()) ||
            std::fabs(value[i].get<double>()) > 1e4)
            throw Fault{where, expected};
        v[i] = value[i].get<float>();
    }
    return size == 2 ? engine::Vector3{v[0], 0.0f, v[1]} : engine::Vector3{v[0], v[1], v[2]};
}

// The type is tested first because get<std::string>() throws the library's own exception on other
// values, which Parse would not turn into an error text.
engine::KeyCode Key(const Json& value, const std::string& where) {
    engine::KeyCode key = engine::KeyCode::None;
    if (!value.is_string() || !engine::ParseKeyCode(value.get<std::string>(), key))
        throw Fault{where, "expected a key name such as \"E\", \"Alpha1\", \"LeftShift\" or \"Mouse0\""};
    return key;
}

// Works in two passes: the first finds the one action key, and then, knowing the action, `allow`
// checks the remaining keys against its options.
TourStep ReadStep(const Json& entry, const std::string& where) {
    if (!entry.is_object()) throw Fault{where, "expected an object with one action"};
    static const char* kActions[] = {"walk", "look", "press", "click", "hold", "down", "up", "mouse", "wait"};
    std::string action;
    for (const auto& [name, value] : entry.items()) {
        if (name.rfind('_', 0) == 0) continue;
        bool isAction = false;
        for (const char* known : kActions) isAction = isAction || name == known;
        // Not refused yet: it may be an option, and which options are valid depends on the action.
        if (!isAction) continue;
        if (!action.empty())
            throw Fault{where, "two actions, \"" + action + "\" and \"" + name + "\"; one per step"};
        action = name;
    }
    if (action.empty()) {
        // ordered_json keeps the order of the file, so this is the first key as written.
        const std::string first = entry.empty() ? std::string() : entry.begin().key();
        throw Fault{where, (first.empty() ? std::string("no action") : "unknown action \"" + first + "\"") +
                               "; expected walk, look, press, click, hold, down, up, mouse or wait"};
    }
    // Options each action takes besides its own key.
    auto allow = [&](std::initializer_list<const char*> options) {
        // Each branch calls this before reading its values, so a stray key is reported first:
        // {"walk": [0, 1], "seconds": 2} fails at "steps[0].seconds".
        for (const auto& [name, value] : entry.items()) {
            if (name == action || name.rfind('_', 0) == 0) continue;
            bool known = false;
            for (const char* option : options) known = known || name == option;
            if (!known) throw Fault{where + "." + name, "not an option of \"" + action + "\""};
        }
    };
    TourStep step;
    const Json& value = entry.at(action);
    const std::string at = where + "." + action;
    if (action == "walk") {
        allow({"run"});
        step.kind = TourStep::Kind::Walk;
        step.point = Point(value, 2, at);
        // operator[] on a const Json needs the key to exist, so each option is looked up with
        // contains first.
        if (entry.contains("run")) {
            if (!entry["run"].is_boolean()) throw Fault{where + ".run", "expected true or false"};
            step.run = entry["run"].get<bool>();
        }
    } else if (action == "look") {
        allow({});
        step.kind = TourStep::Kind::Look;
        // An empty name is refused because an empty target tells the runner to use the point
        // instead.
        if (value.is_string() && !value.get<std::string>().empty())
            step.target = value.get<std::string>();
        else if (value.is_array())
            step.point = Point(value, 3, at);
        else
            throw Fault{at, "expected an object's name or [x, y, z]"};
    } else if (action == "press" || action == "hold") {
        allow({"seconds"});
        step.kind = action == "press" ? TourStep::Kind::Press : TourStep::Kind::Hold;
        step.key = Key(value, at);
        // A press has a default length; a hold must give its own, so its 0 here never reaches the
        // runner.
        step.seconds = action == "press" ? 0.1f : 0.0f;
        if (entry.contains("seconds"))
            step.seconds = Seconds(entry["seconds"], where + ".seconds");
        else if (action == "hold")
            throw Fault{where, "\"hold\" needs \"seconds\""};
    } else if (action == "click") {
        allow({"every", "button"});
        step.kind = TourStep::Kind::Click;
        // Compared as 64-bit so that a huge number is refused before it is narrowed to int. A
        // count written as 5.0 is refused too, as it isn't an integer in the JSON.
        if (!value.is_number_integer() || value.get<int64_t>() < 1 || value.get<int64_t>() > 100)
            throw Fault{at, "expected a whole number of clicks from 1 to 100"};
        step.count = value.get<int>();
        if (entry.contains("every")) step.every = Seconds(entry["every"], where + ".every");
        int button = 0;
        if (entry.contains("button")) {
            const Json& b = entry["button"];
            if (!b.is_number_integer() || b.get<int64_t>() < 0 || b.get<int64_t>() > 2)
                throw Fault{where + ".button", "expected 0 (left), 1 (right) or 2 (middle)"};
            button = b.get<int>();
        }
        // Stored as a key, so the runner presses it through the same path as any other key.
        step.key = engine::MouseButtonKey(button);
    } else if (action == "down" || action == "up") {
        allow({});
        step.kind = action == "down" ? TourStep::Kind::Down : TourStep::Kind::Up;
        step.key = Key(value, at);
    } else if (action == "mouse") {
        allow({});
        step.kind = TourStep::Kind::Mouse;
        // [40, -10] arrives as (40, 0, -10) and is stored as (40, -10, 0), where the runner takes
        // x and y as the motion.
        const engine::Vector3 move = Point(value, 2, at, "expected [dx, dy] in pixels");  // read as x, z
        step.point = {move.x, move.z, 0.0f};
    } else {
        allow({});
        // The remaining action is "wait". A name added to kActions without a branch of its own
        // would end up here and be read as a wait.
        step.kind = TourStep::Kind::Wait;
        step.seconds = Seconds(value, at);
    }
    return step;
}

}  // namespace

std::optional<TourScript> TourScript::Parse(const std::string& file, const std::string& text,
                                            std::string& error) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // Where the reader stopped, as an editor counts it (the library counts bytes from 1).
        size_t line = 1, column = 1;
        for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            column = text[i] == '\n' ? 1 : column + 1;
            line += text[i] == '\n' ? 1 : 0;
        }
        error =
            file + ": not valid JSON at line " + std::to_string(line) + ", column " + std::to_string(column);
        return std::nullopt;
    }
    try {
        if (!json.is_object()) throw Fault{"", "expected an object with \"steps\""};
        // Keys starting with "_" are comments at the top level too.
        for (const auto& [name, value] : json.items())
            if (name != "steps" && name.rfind('_', 0) != 0)
                throw Fault{name, "unknown key; expected \"steps\""};
        if (!json.contains("steps") || !json["steps"].is_array() || json["steps"].empty())
            throw Fault{"steps", "expected a list of at least one step"};
        TourScript tour;
        const Json& steps = json["steps"];
        // The first bad step ends the loop by its Fault, and the steps read so far are dropped.
        for (size_t i = 0; i < steps.size(); ++i)
            tour.steps.push_back(ReadStep(steps[i], "steps[" + std::to_string(i) + "]"));
        return tour;
    } catch (const Fault& fault) {
        // Gives, for example, "tour.json: steps[2].every: expected seconds from 0 to 600".
        error = file + ": " + (fault.where.empty() ? "" : fault.where + ": ") + fault.what;
        return std::nullopt;
    }
}

std::optional<TourScript> TourScript::Load(const std::string& path, std::string& error) {
    // With an error code the folder test doesn't throw. If it fails it returns false, and opening
    // the file below reports the problem.
    std::error_code ignored;
    // Asked first because some systems let a folder be opened as a stream, and the failure would
    // then look like bad JSON.
    if (std::filesystem::is_directory(path, ignored)) {
        error = path + ": is a folder; expected a tour file";
        return std::nullopt;
    }
    // Binary keeps the bytes as they are in the file, so the reported position matches it.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": can't be read (no such file, or no permission)";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(path, text.str(), error);
}

}  // namespace Sandbox
