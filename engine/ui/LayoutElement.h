#pragma once
// Overrides of the sizes a layout group reads for one child: minimum, preferred and flexible (share of the
// spare room) width and height; a negative value means "not set" and the child's own sizes are used (a
// picture's size, a label's text extent, a nested group's content). `ignoreLayout` takes the child out
// of its parent's layout altogether.

#include "engine/core/Behaviour.h"

namespace engine {

class LayoutElement : public Behaviour {
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
};

}  // namespace engine
