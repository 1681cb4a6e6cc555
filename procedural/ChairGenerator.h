#pragma once
// A chair (seat, back, four legs) standing on its object's origin.
// Its public fields are the settings of ChairSettings; Generate() hands a new mesh to this object's
// MeshFilter.

#include "procedural/GeneratorComponent.h"
#include "procedural/ChairSettings.h"

class ChairGenerator final
    : public procedural::GeneratorComponent<procedural::ChairSettings, procedural::ChairGenerate> {};
