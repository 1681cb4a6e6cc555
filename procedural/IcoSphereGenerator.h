#pragma once
// A subdivided icosahedron pushed out to a sphere, centred on its object.
// Its public fields are the settings of IcoSphereSettings; Generate() hands a new mesh to this object's
// MeshFilter.

#include "procedural/GeneratorComponent.h"
#include "procedural/IcoSphereSettings.h"

class IcoSphereGenerator final
    : public procedural::GeneratorComponent<procedural::IcoSphereSettings, procedural::icoSphereGenerate> {};
