#pragma once
// A UV sphere centred on its object, optionally trimmed in longitude and latitude.
// Its public fields are the settings of SphereSettings; Generate() hands a new mesh to this object's
// MeshFilter.

#include "procedural/GeneratorComponent.h"
#include "procedural/SphereSettings.h"

class SphereGenerator final
    : public procedural::GeneratorComponent<procedural::SphereSettings, procedural::SphereGenerate> {};
