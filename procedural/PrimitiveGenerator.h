#pragma once
// An empty component kept for scenes that name it. It has no settings and no operations, and the
// primitive generators do not derive from it (see GeneratorComponent for what they share).

#include "engine/core/Behaviour.h"

class PrimitiveGenerator final : public engine::Behaviour {};
