#pragma once
// The state machine an Animator runs: parameters with defaults, and layers of states joined by
// transitions. Built in code (the Add… calls, or EditParameters() and EditLayers(), then Finalize) or read
// from a JSON file under content/animation/ (AnimationContent), which fills the same structures.
//
// Finalize checks the whole controller and resolves names to indices; it reports the first fault as
// "<key path>: <reason>", naming the place with the keys of the content format
// ("layers[0].states[2].transitions[0].destination: no state named 'Fier' in this layer"). An animator
// only accepts a finalized controller; do not change a controller once animators use it.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimatorControllerBase.h"
#include "engine/animation/AnimatorControllerLayer.h"
#include "engine/animation/AnimatorControllerParameter.h"

namespace engine {

class AnimatorController final : public AnimatorControllerBase {
public:
    explicit AnimatorController(std::string name = {});

    const std::string& Name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const AnimatorController& StateMachine() const override { return *this; }
    const AnimationClip* ClipAt(int slot) const override;

    // Building. Each of these clears the finalized mark (so they have names of their own: reading goes
    // through the const Parameters() and Layers()).
    std::vector<AnimatorControllerParameter>& EditParameters();
    std::vector<AnimatorControllerLayer>& EditLayers();
    AnimatorController& AddParameter(std::string name, AnimatorControllerParameterType type);
    AnimatorController& AddFloat(std::string name, float defaultValue = 0.0f);
    AnimatorController& AddInt(std::string name, int defaultValue = 0);
    AnimatorController& AddBool(std::string name, bool defaultValue = false);
    AnimatorController& AddTrigger(std::string name);
    AnimatorControllerLayer& AddLayer(std::string name, float weight = 1.0f);
    // The references these return stay valid until the next layer or state is added to the same list.
    // Adds a state to a layer; a null clip makes an empty state.
    AnimatorState& AddState(AnimatorControllerLayer& layer, std::string name,
                            std::shared_ptr<const AnimationClip> clip);

    // "" when the controller is sound (it is then finalized), else the first fault.
    std::string Finalize();
    bool IsFinalized() const { return finalized_; }

    // Reading (after Finalize).
    const std::vector<AnimatorControllerParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorControllerLayer>& Layers() const { return layers_; }
    int ParameterIndex(std::string_view name) const;
    int LayerIndex(std::string_view name) const;
    int StateIndex(int layer, std::string_view name) const;
    // The distinct clips of all states, in the order states first use them: the clip slots.
    const std::vector<std::shared_ptr<const AnimationClip>>& Clips() const { return clips_; }
    // The slot's clip by name, or null.
    std::shared_ptr<const AnimationClip> FindClip(std::string_view name) const;
    int ClipSlot(const AnimationClip* clip) const;

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using NameMap = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

    std::string CheckTransitions(std::vector<AnimatorStateTransition>& list, const NameMap& states,
                                 const std::string& where, bool entry, bool anyState);
    std::string CheckConditions(std::vector<AnimatorCondition>& conditions, const std::string& where) const;

    std::string name_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<AnimatorControllerLayer> layers_;
    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    NameMap parameterIndex_;
    NameMap layerIndex_;
    std::vector<NameMap> stateIndex_;
    bool finalized_ = false;
};

}  // namespace engine
