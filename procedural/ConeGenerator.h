#pragma once
// A cone along y with its apex on top, centred on its object.
// Its public fields are the settings of ConeSettings; Generate() hands a new mesh to this object's
// MeshFilter.

#include "procedural/GeneratorComponent.h"
#include "procedural/ConeSettings.h"

class ConeGenerator final
    : public procedural::GeneratorComponent<procedural::ConeSettings, procedural::ConeGenerate> {};
