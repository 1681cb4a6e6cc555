#pragma once
// Test helpers: a plain listener object that records what it was told, and a component that does the same.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace Vardex::testing {

// Appends "<name>:<what>" to a shared log, so tests can check order across several listeners.
struct Recorder {
    std::vector<std::string>* log = nullptr;
    std::string name;
    int calls = 0;
    float lastFloat = 0.0f;
    bool answer = true;

    void OnEvent() { Note("event"); }
    void OnOther() { Note("other"); }
    void OnFloat(float f) {
        lastFloat = f;
        Note(std::to_string(static_cast<int>(f)));
    }
    bool Approve() {
        Note("asked");
        return answer;
    }
    void Note(const std::string& what) {
        ++calls;
        if (log) log->push_back(name + ":" + what);
    }
};

// The same, as a component, for owner-lifetime tests.
class RecorderBehaviour : public engine::Behaviour {
public:
    int calls = 0;
    void OnEvent() { ++calls; }
    bool Approve() {
        ++calls;
        return true;
    }
};

}  // namespace Vardex::testing
