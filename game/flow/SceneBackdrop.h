#pragma once
// What the boot and placeholder scenes show in the window: a camera over a lit yard with a few crates,
// and a canvas with one centred label. Headless runs build the same objects; nothing draws them.

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Text;
}

// Keeps a label's text equal to a value the scene's logic owns (the loading percentage).
class LabelMirror final : public engine::Behaviour {
public:
    engine::Ref<engine::Text> label;
    std::function<std::string()> source;
    void Update() override;
};

class SceneBackdrop {
public:
    // Builds the yard and the label; returns the label so the scene can update it.
    static engine::Text* Build(const std::string& title);
};
