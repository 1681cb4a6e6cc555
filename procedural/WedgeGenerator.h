#pragma once
// A wedge (right triangular prism) with its right angle at its object's origin.
// Its public fields are the settings of WedgeSettings; Generate() hands a new mesh to this object's
// MeshFilter.

#include "procedural/GeneratorComponent.h"
#include "procedural/WedgeSettings.h"

class WedgeGenerator final
    : public procedural::GeneratorComponent<procedural::WedgeSettings, procedural::WedgeGenerate> {};
