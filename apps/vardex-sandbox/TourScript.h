#pragma once
// A scripted tour of the sandbox: a JSON file of steps played one after another through the player's
// real input (keys and mouse buttons pushed to the input module) and view (the look angles turned toward
// a point or a named object). Format:
//
//   {"steps": [
//     {"walk": [0, -3.2]},                    walk (W held) to x, z; "run": true holds Shift too
//     {"look": "Pickup Pistol"},              turn the view to a named object, or to [x, y, z]
//     {"press": "E"},                         tap a key or mouse button ("Mouse0"); "seconds" holds it
//     {"click": 5, "every": 0.3},             left clicks ("button": 1 for the right one)
//     {"hold": "Mouse0", "seconds": 1.5},     hold a key or button
//     {"down": "Q"}, {"up": "Q"}              press or let go of a key, and go straight on
//     {"mouse": [40, -10]},                   move the mouse by that many pixels (x right, y up)
//     {"wait": 1.0}                           let time pass
//   ]}
//
// Every step has exactly one action key plus that action's options; keys starting with "_" are
// comments. A bad file is refused as "<file>: <where>: <what>" ("tour.json: steps[3]: unknown action
// "jump"; expected walk, look, press, click, hold, down, up, mouse or wait").

#include <optional>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector3.h"

namespace Sandbox {

struct TourStep {
    enum class Kind { Walk, Look, Press, Click, Hold, Down, Up, Mouse, Wait };
    Kind kind = Kind::Wait;
    engine::Vector3 point;  // walk: x, 0, z; look: the point when no target is named; mouse: dx, dy, 0
    std::string target;     // look: an object's name
    engine::KeyCode key = engine::KeyCode::None;
    float seconds = 0.0f;  // wait, hold, press (how long the key stays down)
    int count = 0;         // click
    float every = 0.25f;   // click
    bool run = false;      // walk
};

struct TourScript {
    std::vector<TourStep> steps;

    // Reads a tour from JSON text; `file` names it in errors. Empty with `error` set when it is not one.
    static std::optional<TourScript> Parse(const std::string& file, const std::string& text,
                                           std::string& error);
    static std::optional<TourScript> Load(const std::string& path, std::string& error);
};

}  // namespace Sandbox
