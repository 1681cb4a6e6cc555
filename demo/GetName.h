#pragma once
// A label that names an example: before the first frame, the Text on its own object shows the Name of
// example `m_Index` of the ExamplesController two levels up (the parent's parent). Without a controller
// there, or for an index outside its list, the text stays as it was.

#include "engine/core/Behaviour.h"

class GetName : public engine::Behaviour {
public:
    int m_Index = 0;

    void Start() override;
};
