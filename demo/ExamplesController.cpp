/*
 * Switches between examples by index, changing nothing unless ExampleAt accepts the index.
 */
#include "demo/ExamplesController.h"

const ExamplesController::Example* ExamplesController::ExampleAt(int index) const {
    if (index < 0 || index >= static_cast<int>(examples.size())) return nullptr;
    return &examples[static_cast<size_t>(index)];
}

void ExamplesController::ShowExample(int index) {
    if (!ExampleAt(index)) return;
    // Visits all roots, so examples left active in the scene are hidden too.
    for (size_t i = 0; i < examples.size(); ++i)
        if (engine::GameObject* root = examples[i].root.Get()) root->SetActive(static_cast<int>(i) == index);
    currentExample = index;
}
