#pragma once
// A torus around its object's z axis, optionally cut to an arc.
// Its public fields are the settings of TorusSettings; Generate() hands a new mesh to this object's
// MeshFilter.

#include "procedural/GeneratorComponent.h"
#include "procedural/TorusSettings.h"

class TorusGenerator final
    : public procedural::GeneratorComponent<procedural::TorusSettings, procedural::TorusGenerate> {};
