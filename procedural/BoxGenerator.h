#pragma once
// A box, centred on its object, optionally subdivided into a grid on each face.
// Its public fields are the settings of BoxSettings; Generate() hands a new mesh to this object's MeshFilter.

#include "procedural/GeneratorComponent.h"
#include "procedural/BoxSettings.h"

class BoxGenerator final
    : public procedural::GeneratorComponent<procedural::BoxSettings, procedural::BoxGenerate> {};
