#pragma once
// Shows another label's text: the end panel's reward follows the in-game reward label, which the wallet
// and the zombies write, without a second writer.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

class LabelMirror : public engine::Behaviour {
public:
    engine::Ref<engine::Text> source;
    engine::Ref<engine::Text> target;

    void LateUpdate() override;
};
