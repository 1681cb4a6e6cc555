#pragma once
// One effect in a post-processing profile. Each kind of effect derives from this; a profile holds at most
// one effect of each kind and is looked up by kind.

#include <memory>

namespace engine {

class PostProcessEffectSettings {
public:
    virtual ~PostProcessEffectSettings() = default;
    bool enabled = true;
    virtual std::unique_ptr<PostProcessEffectSettings> Clone() const = 0;
};

}  // namespace engine
