#pragma once
// The running state of one animator's state machine, apart from any scene object: parameter values, and
// for each layer the state it is in (or heading to), the state fading out during a cross-fade, their
// normalized times and the layer weight. Step moves the play heads, collects the clip events they pass,
// and takes transitions. The Animator component wraps it; tests and tools may drive it directly.
//
// Event passes: a play head moving forward from n0 to n1 (normalized, loops counted in the integer part)
// passes the marks in [n0, n1), so consecutive frames share no mark and a mark is passed exactly once per
// loop, however many loops or marks one frame spans (up to kMaxLoopsPerStep loops a frame; a faster state
// skips the events of the loops beyond that). A clip that does not loop also passes a mark at its very end
// in the frame that reaches the end. Moving backward the play head passes (n1, n0].
//
// Transitions: after the play heads move, each layer that is not cross-fading tests its any-state
// transitions, then the current state's, in order; the first that holds is taken (at most one per layer
// and frame), and resets the triggers its conditions use. A new state starts at the transition's offset
// and first moves in the next frame.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/animation/AnimatorController.h"

namespace engine {

class AnimatorPlayback {
public:
    static constexpr int kMaxLoopsPerStep = 100;
    // Timing length of a clip shorter than this (a one-pose clip of length 0): one 60 Hz frame.
    static constexpr float kMinimumLength = 1.0f / 60.0f;

    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;  // bools and triggers
    };
    struct StatePlay {
        int state = -1;
        double normalizedTime = 0.0;
    };
    struct LayerPlay {
        StatePlay current;   // the state the layer is in, or heading to while fading
        StatePlay previous;  // the state fading out; state -1 when not fading
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
        float weight = 1.0f;
        bool needsEntry = true;   // picks its starting state (entry transitions) at its next step
        uint32_t generation = 0;  // changes when the layer is played from outside, or reset

        bool Fading() const { return previous.state >= 0; }
        // Share of the current state in the layer's pose, 0 to 1.
        float CurrentWeight() const;
    };
    struct PendingEvent {
        const AnimationClip* clip = nullptr;
        const AnimationEvent* event = nullptr;
        int layer = 0;
        uint32_t generation = 0;  // of the layer when collected
    };

    // Parameters to their defaults; every layer at its default state, time 0, awaiting entry.
    void Reset(const AnimatorController& machine);
    void Clear();
    bool Empty() const { return layers_.empty(); }

    // Moves every layer by deltaTime seconds (already scaled by the animator's speed), appends the events
    // passed, takes transitions.
    void Step(const AnimatorControllerBase& controller, float deltaTime, std::vector<PendingEvent>& events);

    // Without a normalized time, playing the layer's current state (or the one it is fading to) keeps it
    // going; with one, the state restarts there. Either way the layer no longer picks an entry state.
    void Play(int layer, int state, std::optional<float> normalizedTime);
    // Like Play, fading from the current pose over `duration` seconds.
    void CrossFade(int layer, int state, float duration, std::optional<float> normalizedTime);

    std::vector<Value>& Values() { return values_; }
    const std::vector<Value>& Values() const { return values_; }
    const std::vector<LayerPlay>& Layers() const { return layers_; }
    // Clamped to [0, 1]; the first layer always weighs 1.
    void SetLayerWeight(int layer, float weight);

    // Seconds that one loop of the state takes at speed 1 (the clip's length, at least kMinimumLength;
    // one second for a state without a clip).
    static float TimingLength(const AnimatorControllerBase& controller, const AnimatorState& state);
    // The state's speed times its speed parameter.
    float StateSpeed(const AnimatorState& state) const;

private:
    void Enter(const AnimatorController& machine, int layer);
    void Advance(const AnimatorControllerBase& controller, const AnimatorControllerLayer& layer,
                 int layerIndex, StatePlay& play, float deltaTime, std::vector<PendingEvent>& events);
    void Collect(const AnimationClip& clip, int layer, double n0, double n1, bool loop, float length,
                 std::vector<PendingEvent>& events) const;
    void EvaluateTransitions(const AnimatorControllerBase& controller, int layer, double before);
    bool Holds(const AnimatorStateTransition& t, bool loop, double before, double after) const;
    bool ConditionsHold(const std::vector<AnimatorCondition>& conditions) const;
    void Take(int layer, const AnimatorStateTransition& t);
    void Bump(LayerPlay& layer) { layer.generation = ++generations_; }

    const AnimatorController* machine_ = nullptr;
    std::vector<Value> values_;
    std::vector<LayerPlay> layers_;
    uint32_t generations_ = 0;
};

}  // namespace engine
