/*
 * Collects parameters, layers, states and transitions, then checks them and turns the names they
 * use into indices. The building calls check nothing: they append or hand out a list and clear the
 * finalized mark. Finalize does the checking, handing each layer's transitions to
 * CheckTransitions, which hands their conditions to CheckConditions; the indices found are written
 * into the states, transitions and conditions themselves. The lookups by name and by clip slot
 * read tables that only Finalize fills, so they are empty before its first run and out of date
 * after an edit until it runs again.
 */
#include "engine/animation/AnimatorController.h"

#include <cmath>

namespace engine {
namespace {

// Tells whether a condition mode makes sense for a parameter type. A trigger can be tested for
// being set but not for being clear, and a float cannot be tested for equality, so Equals on a
// Float gives false and CheckConditions reports it.
bool ModeFits(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorControllerParameterType;
    switch (type) {
        case T::Float:
            return mode == M::Greater || mode == M::Less;
        case T::Int:
            return mode == M::Greater || mode == M::Less || mode == M::Equals || mode == M::NotEqual;
        case T::Bool:
            return mode == M::If || mode == M::IfNot;
        case T::Trigger:
            return mode == M::If;
    }
    return false;
}

std::string Quote(std::string_view s) {
    return "'" + std::string(s) + "'";
}

}  // namespace

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

// A state without a clip has slot -1, which fails the range test and gives null. The pointer is
// borrowed; the controller shares ownership of the clip.
const AnimationClip* AnimatorController::ClipAt(int slot) const {
    return slot >= 0 && slot < static_cast<int>(clips_.size()) ? clips_[static_cast<size_t>(slot)].get()
                                                               : nullptr;
}

// The mark is cleared when the list is handed out, not when it is written to, so fetch the
// reference again for any edit made after Finalize.
std::vector<AnimatorControllerParameter>& AnimatorController::EditParameters() {
    finalized_ = false;
    return parameters_;
}

std::vector<AnimatorControllerLayer>& AnimatorController::EditLayers() {
    finalized_ = false;
    return layers_;
}

AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorControllerParameterType type) {
    finalized_ = false;
    AnimatorControllerParameter p;
    p.name = std::move(name);
    p.type = type;
    parameters_.push_back(std::move(p));
    return *this;
}

// AddParameter appends, so back() is the new parameter. A name already in use is accepted here and
// refused by Finalize.
AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
    AddParameter(std::move(name), AnimatorControllerParameterType::Float);
    parameters_.back().defaultFloat = defaultValue;
    return *this;
}

AnimatorController& AnimatorController::AddInt(std::string name, int defaultValue) {
    AddParameter(std::move(name), AnimatorControllerParameterType::Int);
    parameters_.back().defaultInt = defaultValue;
    return *this;
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
    AddParameter(std::move(name), AnimatorControllerParameterType::Bool);
    parameters_.back().defaultBool = defaultValue;
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    return AddParameter(std::move(name), AnimatorControllerParameterType::Trigger);
}

// The weight is stored as given; Finalize checks its range. The new layer also has to receive at
// least one state before Finalize accepts it.
AnimatorControllerLayer& AnimatorController::AddLayer(std::string name, float weight) {
    finalized_ = false;
    AnimatorControllerLayer layer;
    layer.name = std::move(name);
    layer.defaultWeight = weight;
    layers_.push_back(std::move(layer));
    return layers_.back();
}

// The layer should belong to this controller, because this controller's mark is the one cleared.
AnimatorState& AnimatorController::AddState(AnimatorControllerLayer& layer, std::string name,
                                            std::shared_ptr<const AnimationClip> clip) {
    finalized_ = false;
    AnimatorState state;
    state.name = std::move(name);
    state.clip = std::move(clip);
    layer.states.push_back(std::move(state));
    return layer.states.back();
}

// Can be run again after edits, since every table is rebuilt from nothing. Parameters come first
// because speed parameters and conditions are looked up among them. A fault returns at once,
// leaving the mark clear and the tables filled only as far as the check got.
std::string AnimatorController::Finalize() {
    finalized_ = false;
    parameterIndex_.clear();
    layerIndex_.clear();
    stateIndex_.clear();
    clips_.clear();

    for (size_t i = 0; i < parameters_.size(); ++i) {
        const AnimatorControllerParameter& p = parameters_[i];
        const std::string where = "parameters[" + std::to_string(i) + "]";
        if (p.name.empty()) return where + ".name: a parameter needs a name";
        if (!std::isfinite(p.defaultFloat)) return where + ".default: expected a finite number";
        // emplace keeps the earlier entry and reports failure, so the later duplicate is the one
        // named: with the same name at 0 and 2, the message starts with "parameters[2].name".
        if (!parameterIndex_.emplace(p.name, static_cast<int>(i)).second)
            return where + ".name: a parameter named " + Quote(p.name) + " comes earlier";
    }

    if (layers_.empty()) return "layers: a controller needs at least one layer";
    // Sized once before the loop, so the reference to a layer's map taken below stays valid.
    stateIndex_.resize(layers_.size());
    for (size_t l = 0; l < layers_.size(); ++l) {
        AnimatorControllerLayer& layer = layers_[l];
        const std::string where = "layers[" + std::to_string(l) + "]";
        // Layer names, unlike state names, may be empty, but only one layer can be unnamed because
        // a second would collide here.
        if (!layerIndex_.emplace(layer.name, static_cast<int>(l)).second)
            return where + ".name: a layer named " + Quote(layer.name) + " comes earlier";
        // The finite test is needed for NaN, which would pass both range comparisons.
        if (!std::isfinite(layer.defaultWeight) || layer.defaultWeight < 0.0f || layer.defaultWeight > 1.0f)
            return where + ".weight: expected a number from 0 to 1";
        if (layer.states.empty()) return where + ".states: a layer needs at least one state";

        NameMap& states = stateIndex_[l];
        for (size_t s = 0; s < layer.states.size(); ++s) {
            AnimatorState& state = layer.states[s];
            const std::string at = where + ".states[" + std::to_string(s) + "]";
            if (state.name.empty()) return at + ".name: a state needs a name";
            if (!states.emplace(state.name, static_cast<int>(s)).second)
                return at + ".name: a state named " + Quote(state.name) + " comes earlier in this layer";
            // Only the magnitude is limited, so negative speeds are accepted.
            if (!std::isfinite(state.speed) || std::fabs(state.speed) > kMaxAnimatorSpeed)
                return at + ".speed: expected a number from -1000 to 1000";
            // Reset first, so an index from an earlier run does not outlive a speed parameter name
            // that has since been removed.
            state.speedParameterIndex = -1;
            if (!state.speedParameter.empty()) {
                const int p = ParameterIndex(state.speedParameter);
                if (p < 0 ||
                    parameters_[static_cast<size_t>(p)].type != AnimatorControllerParameterType::Float)
                    return at + ".speedParameter: no float parameter named " + Quote(state.speedParameter);
                state.speedParameterIndex = p;
            }
            state.clipSlot = -1;
            if (state.clip) {
                // Slots go by clip identity and are shared by all layers: states using walk, run
                // and walk again get slots 0, 1 and 0. Two different clips with the same name are
                // refused because FindClip could only ever return the first; unnamed clips may
                // coexist.
                for (size_t c = 0; c < clips_.size(); ++c) {
                    if (clips_[c] == state.clip)
                        state.clipSlot = static_cast<int>(c);
                    else if (!state.clip->Name().empty() && clips_[c]->Name() == state.clip->Name())
                        return at + ".clip: two different clips are named " + Quote(state.clip->Name());
                }
                if (state.clipSlot < 0) {
                    state.clipSlot = static_cast<int>(clips_.size());
                    clips_.push_back(state.clip);
                }
            }
        }

        if (layer.defaultState.empty()) {
            // Index 0 exists, because a layer without states was refused above.
            layer.defaultStateIndex = 0;
        } else {
            auto it = states.find(layer.defaultState);
            if (it == states.end())
                return where + ".defaultState: no state named " + Quote(layer.defaultState);
            layer.defaultStateIndex = it->second;
        }

        // A separate pass after all states of the layer are indexed, so a transition can lead to a
        // state that comes later in the list.
        for (size_t s = 0; s < layer.states.size(); ++s) {
            const std::string at = where + ".states[" + std::to_string(s) + "].transitions";
            if (auto e = CheckTransitions(layer.states[s].transitions, states, at, false, false); !e.empty())
                return e;
        }
        if (auto e = CheckTransitions(layer.anyStateTransitions, states, where + ".anyStateTransitions",
                                      false, true);
            !e.empty())
            return e;
        if (auto e =
                CheckTransitions(layer.entryTransitions, states, where + ".entryTransitions", true, false);
            !e.empty())
            return e;
    }
    finalized_ = true;
    return {};
}

// Checks one list and stores each destination's index. `states` holds a single layer's names, so a
// transition cannot leave its layer. `entry` and `anyState` select the rules that differ between
// the three kinds of list; an empty list passes.
std::string AnimatorController::CheckTransitions(std::vector<AnimatorStateTransition>& list,
                                                 const NameMap& states, const std::string& where, bool entry,
                                                 bool anyState) {
    for (size_t t = 0; t < list.size(); ++t) {
        AnimatorStateTransition& tr = list[t];
        const std::string at = where + "[" + std::to_string(t) + "]";
        auto it = states.find(tr.destination);
        if (it == states.end())
            return at + ".destination: no state named " + Quote(tr.destination) + " in this layer";
        tr.destinationIndex = it->second;
        // There is no upper limit, so an exit time above 1 is accepted.
        if (tr.exitTime && (!std::isfinite(*tr.exitTime) || *tr.exitTime < 0.0f))
            return at + ".exitTime: expected a number of 0 or more";
        if (!std::isfinite(tr.duration) || tr.duration < 0.0f)
            return at + ".duration: expected a number of 0 or more";
        if (!std::isfinite(tr.offset) || tr.offset < 0.0f || tr.offset > 1.0f)
            return at + ".offset: expected a number from 0 to 1";
        // Entry transitions may go without conditions. Negative durations were refused above, so
        // the test here leaves exactly 0.
        if (entry) {
            if (tr.exitTime) return at + ".exitTime: entry transitions take no exit time";
            if (tr.duration > 0.0f) return at + ".duration: entry transitions take no duration";
        } else if (tr.conditions.empty() && !tr.exitTime) {
            // It would hold in every frame, so the layer would never stay anywhere.
            return at + ": a transition needs a condition or an exit time";
        }
        if (!anyState && tr.canTransitionToSelf)
            return at + ".canTransitionToSelf: only transitions from any state take this";
        if (auto e = CheckConditions(tr.conditions, at + ".conditions"); !e.empty()) return e;
    }
    return {};
}

// Needs parameterIndex_ to be complete, which is why Finalize indexes the parameters first. The
// method is const towards the controller but writes parameterIndex into the conditions passed in.
std::string AnimatorController::CheckConditions(std::vector<AnimatorCondition>& conditions,
                                                const std::string& where) const {
    for (size_t c = 0; c < conditions.size(); ++c) {
        AnimatorCondition& cond = conditions[c];
        const std::string at = where + "[" + std::to_string(c) + "]";
        const int p = ParameterIndex(cond.parameter);
        if (p < 0) return at + ".parameter: no parameter named " + Quote(cond.parameter);
        const AnimatorControllerParameterType type = parameters_[static_cast<size_t>(p)].type;
        if (!ModeFits(cond.mode, type))
            return at + ".mode: " + Quote(AnimatorConditionModeName(cond.mode)) + " does not apply to the " +
                   std::string(AnimatorParameterTypeName(type)) + " parameter " + Quote(cond.parameter);
        // Checked for every mode, including If and IfNot, which compare against no threshold.
        if (!std::isfinite(cond.threshold)) return at + ".threshold: expected a finite number";
        cond.parameterIndex = p;
    }
    return {};
}

// NameHash is transparent, so the view is looked up without building a string. An empty name gives
// -1, since Finalize refuses it before indexing.
int AnimatorController::ParameterIndex(std::string_view name) const {
    auto it = parameterIndex_.find(name);
    return it == parameterIndex_.end() ? -1 : it->second;
}

int AnimatorController::LayerIndex(std::string_view name) const {
    auto it = layerIndex_.find(name);
    return it == layerIndex_.end() ? -1 : it->second;
}

int AnimatorController::StateIndex(int layer, std::string_view name) const {
    // Tested against the index tables rather than layers_, so a layer added since the last
    // Finalize gives -1 instead of reading past the end.
    if (layer < 0 || layer >= static_cast<int>(stateIndex_.size())) return -1;
    const NameMap& map = stateIndex_[static_cast<size_t>(layer)];
    auto it = map.find(name);
    return it == map.end() ? -1 : it->second;
}

// Non-empty names are unique among the slots, so the first match is the only one. An empty name
// finds the first unnamed clip, if there is one.
std::shared_ptr<const AnimationClip> AnimatorController::FindClip(std::string_view name) const {
    for (const auto& clip : clips_)
        if (clip->Name() == name) return clip;
    return nullptr;
}

// Compares pointers, not names or contents. Null gives -1, because states without a clip are never
// given a slot.
int AnimatorController::ClipSlot(const AnimationClip* clip) const {
    for (size_t c = 0; c < clips_.size(); ++c)
        if (clips_[c].get() == clip) return static_cast<int>(c);
    return -1;
}

}  // namespace engine
