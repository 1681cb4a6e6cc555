#pragma once
// A (p, q) torus knot tube around its object's z axis.
// Its public fields are the settings of TorusKnotSettings; Generate() hands a new mesh to this object's
// MeshFilter.

#include "procedural/GeneratorComponent.h"
#include "procedural/TorusKnotSettings.h"

class TorusKnotGenerator final
    : public procedural::GeneratorComponent<procedural::TorusKnotSettings, procedural::TorusKnotGenerate> {};
