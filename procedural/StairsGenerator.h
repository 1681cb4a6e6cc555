#pragma once
// A flight of stairs climbing along +x from its object's origin.
// Its public fields are the settings of StairsSettings; Generate() hands a new mesh to this object's
// MeshFilter.

#include "procedural/GeneratorComponent.h"
#include "procedural/StairsSettings.h"

class StairsGenerator final
    : public procedural::GeneratorComponent<procedural::StairsSettings, procedural::StairsGenerate> {};
