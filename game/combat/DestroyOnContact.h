#pragma once
// Removes its object at its first contact with anything.

#include "engine/core/Behaviour.h"

class DestroyOnContact : public engine::Behaviour {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;
};
