/*
 * Runs the layers of one state machine. Reset binds the machine and sizes the values and layers to
 * it, and must come before Step, which ignores a controller with any other machine. For each layer
 * Step picks the entry state if one is due, advances the play heads while collecting events, and
 * then either moves a running fade on or tests transitions. Play and CrossFade switch states from
 * outside and renew the layer's generation; Take switches them from within and leaves it alone.
 */
#include "engine/animation/AnimatorPlayback.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

float AnimatorPlayback::LayerPlay::CurrentWeight() const {
    // The duration test also guards the division. With a fade of 0.5 s, 0.2 s in, the current
    // state's share is 0.4.
    if (!Fading() || fadeDuration <= 0.0f) return 1.0f;
    return std::clamp(fadeElapsed / fadeDuration, 0.0f, 1.0f);
}

void AnimatorPlayback::Reset(const AnimatorController& machine) {
    machine_ = &machine;
    const auto& params = machine.Parameters();
    values_.assign(params.size(), Value{});
    for (size_t i = 0; i < params.size(); ++i) {
        values_[i].f = params[i].defaultFloat;
        values_[i].i = params[i].defaultInt;
        // Only a Bool takes its default, so a trigger starts unset even if defaultBool is true.
        values_[i].b = params[i].type == AnimatorControllerParameterType::Bool && params[i].defaultBool;
    }
    const auto& layers = machine.Layers();
    layers_.assign(layers.size(), LayerPlay{});
    for (size_t l = 0; l < layers.size(); ++l) {
        LayerPlay& L = layers_[l];
        L.current.state = layers[l].defaultStateIndex;
        L.weight = l == 0 ? 1.0f : layers[l].defaultWeight;
        // The counter behind Bump is not set back by Reset or Clear, so events collected before a
        // reset carry a different generation from the new layers.
        Bump(L);
    }
}

void AnimatorPlayback::Clear() {
    machine_ = nullptr;
    values_.clear();
    layers_.clear();
}

void AnimatorPlayback::SetLayerWeight(int layer, float weight) {
    if (layer <= 0 || layer >= static_cast<int>(layers_.size())) return;
    // std::clamp would let a NaN through, as every comparison with it is false, so it is turned
    // into 0 first.
    layers_[static_cast<size_t>(layer)].weight = std::isnan(weight) ? 0.0f : std::clamp(weight, 0.0f, 1.0f);
}

float AnimatorPlayback::TimingLength(const AnimatorControllerBase& controller, const AnimatorState& state) {
    const AnimationClip* clip = controller.ClipAt(state.clipSlot);
    // The lower bound keeps the divisions by this length in Advance and Collect away from zero.
    return clip ? std::max(clip->Length(), kMinimumLength) : 1.0f;
}

float AnimatorPlayback::StateSpeed(const AnimatorState& state) const {
    float speed = state.speed;
    if (state.speedParameterIndex >= 0 && state.speedParameterIndex < static_cast<int>(values_.size()))
        speed *= values_[static_cast<size_t>(state.speedParameterIndex)].f;
    // A NaN or infinite product is passed on unclamped, so that Advance sees a step that is not
    // finite and holds the play head still. Clamping would turn infinity into full speed.
    return std::isfinite(speed) ? std::clamp(speed, -kMaxAnimatorSpeed, kMaxAnimatorSpeed) : speed;
}

void AnimatorPlayback::Play(int layer, int state, std::optional<float> normalizedTime) {
    LayerPlay& L = layers_[static_cast<size_t>(layer)];
    L.needsEntry = false;
    if (!normalizedTime && L.current.state == state) return;
    // Ends any fade at once; the state that was fading out is dropped.
    L.previous.state = -1;
    L.current = StatePlay{state, normalizedTime.value_or(0.0f)};
    Bump(L);
}

void AnimatorPlayback::CrossFade(int layer, int state, float duration, std::optional<float> normalizedTime) {
    // Written as a negation so that a NaN duration, like zero or a negative one, switches at once.
    if (!(duration > 0.0f)) return Play(layer, state, normalizedTime);
    LayerPlay& L = layers_[static_cast<size_t>(layer)];
    L.needsEntry = false;
    if (!normalizedTime && L.current.state == state) return;
    // Only one outgoing state is kept. A call for C during a fade from A to B fades from B, and A
    // drops out of the pose.
    L.previous = L.current;
    L.fadeElapsed = 0.0f;
    L.fadeDuration = duration;
    L.current = StatePlay{state, normalizedTime.value_or(0.0f)};
    Bump(L);
}

void AnimatorPlayback::Step(const AnimatorControllerBase& controller, float deltaTime,
                            std::vector<PendingEvent>& events) {
    const AnimatorController& machine = controller.StateMachine();
    // values_ and layers_ are indexed with numbers taken from the machine, so a controller whose
    // machine was not the one given to Reset must not be stepped.
    if (&machine != machine_ || layers_.size() != machine.Layers().size()) return;
    for (size_t l = 0; l < layers_.size(); ++l) {
        const int layer = static_cast<int>(l);
        const AnimatorControllerLayer& data = machine.Layers()[l];
        if (layers_[l].needsEntry) Enter(machine, layer);
        LayerPlay& L = layers_[l];
        // The outgoing state keeps moving and passing events until the fade is over.
        if (L.Fading()) Advance(controller, data, layer, L.previous, deltaTime, events);
        const double before = L.current.normalizedTime;
        Advance(controller, data, layer, L.current, deltaTime, events);
        if (L.Fading()) {
            // The absolute value lets a fade finish even when time runs backward.
            L.fadeElapsed += std::fabs(deltaTime);
            // Transitions wait for the step after the one that ends the fade. A 0.25 s fade
            // stepped by 0.1 s ends in the third step, and transitions are tested from the fourth.
            if (L.fadeElapsed >= L.fadeDuration) L.previous.state = -1;
        } else {
            EvaluateTransitions(controller, layer, before);
        }
    }
}

// Runs at the layer's first step, not in Reset, so parameters set in between count. When no entry
// transition holds, the layer stays in the default state that Reset gave it.
void AnimatorPlayback::Enter(const AnimatorController& machine, int layer) {
    LayerPlay& L = layers_[static_cast<size_t>(layer)];
    L.needsEntry = false;
    for (const AnimatorStateTransition& t : machine.Layers()[static_cast<size_t>(layer)].entryTransitions) {
        if (!ConditionsHold(t.conditions)) continue;
        Take(layer, t);
        return;
    }
}

void AnimatorPlayback::Advance(const AnimatorControllerBase& controller, const AnimatorControllerLayer& layer,
                               int layerIndex, StatePlay& play, float deltaTime,
                               std::vector<PendingEvent>& events) {
    const AnimatorState& state = layer.states[static_cast<size_t>(play.state)];
    const AnimationClip* clip = controller.ClipAt(state.clipSlot);
    const float length = TimingLength(controller, state);
    // Seconds become a share of the clip: 0.05 s at speed 2 on a clip of 0.5 s moves the play head
    // by 0.2.
    double step = static_cast<double>(deltaTime) * StateSpeed(state) / length;
    if (!std::isfinite(step)) step = 0.0;  // a NaN speed parameter must not poison the play head for good
    const bool loop = clip && clip->Loop();
    const double n0 = play.normalizedTime;
    double n1 = n0 + step;
    // Only the start is a stop. Forward, the time of a clip that does not loop runs on past 1,
    // which lets exit times above 1 be reached.
    if (!loop && n1 < 0.0) n1 = 0.0;
    // The n1 != n0 test matters at rest: a clip that does not loop, held at 0, would otherwise
    // take Collect's backward branch and pass a mark at 0 in every step.
    if (clip && !clip->Events().empty() && n1 != n0) Collect(*clip, layerIndex, n0, n1, loop, length, events);
    play.normalizedTime = n1;
}

namespace {

// The next loop count, or past `last`'s reach (ending the walk) when adding one changes nothing.
double NextLoop(double k, double direction) {
    const double next = k + direction;
    return next != k ? next : k + direction * std::numeric_limits<double>::infinity();
}

}  // namespace

void AnimatorPlayback::Collect(const AnimationClip& clip, int layer, double n0, double n1, bool loop,
                               float length, std::vector<PendingEvent>& events) const {
    const auto& marks = clip.Events();
    const uint32_t generation = layers_[static_cast<size_t>(layer)].generation;
    auto push = [&](const AnimationEvent& e) {
        // The entry points into the clip's own event list, so it is usable only while the clip
        // lives.
        events.push_back(PendingEvent{&clip, &e, layer, generation});
    };
    auto at = [length](const AnimationEvent& e) { return static_cast<double>(e.time) / length; };
    if (n1 > n0) {
        // Each pass k places the marks at k plus their normalized time. Going from 0.9 to 2.1 with
        // a mark at 0.5 tries 0.5, 1.5 and 2.5, and only 1.5 lies in the range.
        const double first = loop ? std::floor(n0) : 0.0;
        const double last = loop ? std::min(std::floor(n1), first + kMaxLoopsPerStep) : 0.0;
        // A clip that does not loop passes a mark at its very end when the play head gets there.
        const bool reachesEnd = !loop && n0 < 1.0 && n1 >= 1.0;
        // Past 2^53 a loop count no longer changes by adding one: that is the last pass.
        for (double k = first; k <= last; k = NextLoop(k, 1.0)) {
            for (const AnimationEvent& e : marks) {
                const double p = k + at(e);
                // For a clip that does not loop, marks at or beyond the end go by reachesEnd,
                // since a step from 0.9 to exactly 1.0 would leave out a mark at 1.0. As n0 must
                // be below 1, they are not passed again while the time runs on.
                if (!loop && p >= 1.0 ? reachesEnd : p >= n0 && p < n1) push(e);
            }
        }
    } else {
        // Backward: marks in (n1, n0], latest first. A clip that does not loop stops at 0 and passes a mark
        // there.
        const bool stopsAtStart = !loop && n1 <= 0.0;
        // Going from 1.2 back to 0.3 walks pass 1, then pass 0; a mark at 0.5 is rejected at 1.5
        // and passed at 0.5.
        const double first = loop ? std::floor(n0) : 0.0;
        const double last = loop ? std::max(std::floor(n1), first - kMaxLoopsPerStep) : 0.0;
        for (double k = first; k >= last; k = NextLoop(k, -1.0)) {
            for (auto it = marks.rbegin(); it != marks.rend(); ++it)
                if (const double p = k + at(*it); p <= n0 && (p > n1 || (stopsAtStart && p == 0.0)))
                    push(*it);
        }
    }
}

void AnimatorPlayback::EvaluateTransitions(const AnimatorControllerBase& controller, int layer,
                                           double before) {
    const AnimatorControllerLayer& data = machine_->Layers()[static_cast<size_t>(layer)];
    const LayerPlay& L = layers_[static_cast<size_t>(layer)];
    const AnimatorState& state = data.states[static_cast<size_t>(L.current.state)];
    const AnimationClip* clip = controller.ClipAt(state.clipSlot);
    const bool loop = clip && clip->Loop();
    const double after = L.current.normalizedTime;
    for (const AnimatorStateTransition& t : data.anyStateTransitions) {
        if (t.destinationIndex == L.current.state && !t.canTransitionToSelf) continue;
        // Take overwrites the current state that this walk reads, so the walk has to end with it.
        if (Holds(t, loop, before, after)) return Take(layer, t);
    }
    for (const AnimatorStateTransition& t : state.transitions)
        if (Holds(t, loop, before, after)) return Take(layer, t);
}

bool AnimatorPlayback::Holds(const AnimatorStateTransition& t, bool loop, double before, double after) const {
    if (t.exitTime) {
        const double e = *t.exitTime;
        // On a loop this is true only in the step that crosses the exit time. With 0.8, going from
        // 1.7 to 1.9 raises the floor from 0 to 1, while 1.9 to 2.1 leaves it at 1. Conditions
        // that come true just after the crossing therefore wait for the next loop.
        const bool reached = loop && e < 1.0 ? std::floor(after - e) > std::floor(before - e) : after >= e;
        if (!reached) return false;
    }
    return ConditionsHold(t.conditions);
}

// An empty list holds, so a transition with only an exit time is taken as soon as that is reached.
bool AnimatorPlayback::ConditionsHold(const std::vector<AnimatorCondition>& conditions) const {
    for (const AnimatorCondition& c : conditions) {
        const Value& v = values_[static_cast<size_t>(c.parameterIndex)];
        const bool isInt = machine_->Parameters()[static_cast<size_t>(c.parameterIndex)].type ==
                           AnimatorControllerParameterType::Int;
        // A double represents every 32-bit int and every float exactly, so both kinds share one
        // comparison without rounding.
        const double x = isInt ? static_cast<double>(v.i) : static_cast<double>(v.f);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = x > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = x < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = x == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = x != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void AnimatorPlayback::Take(int layer, const AnimatorStateTransition& t) {
    // Only triggers named by the taken transition are reset. One set during a fade stays set, as
    // transitions are not tested until the fade has ended.
    for (const AnimatorCondition& c : t.conditions)
        if (machine_->Parameters()[static_cast<size_t>(c.parameterIndex)].type ==
            AnimatorControllerParameterType::Trigger)
            values_[static_cast<size_t>(c.parameterIndex)].b = false;
    LayerPlay& L = layers_[static_cast<size_t>(layer)];
    if (t.duration > 0.0f) {
        L.previous = L.current;
        L.fadeElapsed = 0.0f;
        L.fadeDuration = t.duration;
    } else {
        L.previous.state = -1;
    }
    // There is no Bump here, so events the source state passed earlier in this step still match
    // the layer's generation.
    L.current = StatePlay{t.destinationIndex, t.offset};
}

}  // namespace engine
