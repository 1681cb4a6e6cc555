#pragma once
// Removes a short-lived effect (a flare, a muzzle flash) DestroyTime seconds after its first frame.

#include "engine/core/Behaviour.h"

class DestroyEffect : public engine::Behaviour {
public:
    float DestroyTime = 1.0f;
    void Start() override;
};
