#pragma once
// Deactivates a set of objects before the first frame: things a demonstration scene keeps around to
// switch on later (help panels, alternative setups) while they still get their creation calls.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class DisableAtStart : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> m_Objects;

    void Start() override;
};
