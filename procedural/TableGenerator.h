#pragma once
// A table (top and four legs) standing on its object's origin.
// Its public fields are the settings of TableSettings; Generate() hands a new mesh to this object's
// MeshFilter.

#include "procedural/GeneratorComponent.h"
#include "procedural/TableSettings.h"

class TableGenerator final
    : public procedural::GeneratorComponent<procedural::TableSettings, procedural::TableGenerate> {};
