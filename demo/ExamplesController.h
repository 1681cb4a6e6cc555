#pragma once
// The list of examples a demonstration scene shows, one at a time: each has a display name and the object
// that holds it. Labels (GetName) read the names; ShowExample activates one example and hides the rest.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class ExamplesController : public engine::Behaviour {
public:
    struct Example {
        std::string Name;
        engine::Ref<engine::GameObject> root;
    };

    std::vector<Example> examples;
    int currentExample = -1;  // none shown yet

    // The example at a list index, or null outside the list.
    const Example* ExampleAt(int index) const;
    // Activates that example's object and deactivates the others'; an index outside the list is ignored.
    void ShowExample(int index);
};
