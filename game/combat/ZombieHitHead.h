#pragma once
// Marks the collider of a zombie's head: a shot ray that hits it is a head shot (three times the damage).

#include "engine/core/Component.h"

class ZombieHitHead : public engine::Component {};
