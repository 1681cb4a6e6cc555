#pragma once
// A cylinder or frustum along y, centred on its object, optionally open or cut to a sector.
// Its public fields are the settings of CylinderSettings; Generate() hands a new mesh to this object's
// MeshFilter.

#include "procedural/GeneratorComponent.h"
#include "procedural/CylinderSettings.h"

class CylinderGenerator final
    : public procedural::GeneratorComponent<procedural::CylinderSettings, procedural::CylinderGenerate> {};
