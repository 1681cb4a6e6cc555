#pragma once
// A label that shows a scene's name: the whole content of a placeholder level for now. Until the UI
// draws labels, the text goes to the console when the scene starts.

#include <string>
#include <utility>

#include "engine/core/Behaviour.h"

class SceneNameLabel : public engine::Behaviour {
public:
    std::string text;

    SceneNameLabel() = default;
    explicit SceneNameLabel(std::string labelText) : text(std::move(labelText)) {}

    void Start() override;
};
