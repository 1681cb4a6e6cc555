/*
 * Plays an animator controller on one game object. Calls by name are resolved to layer, state and
 * parameter indices of the controller's state machine and then change playback_. Tick binds the
 * curves if needed, advances playback_, blends and writes the pose through binding_, switches
 * objects on or off, and at the end sends the clip events. An empty playback_ counts as having no
 * controller. controllerGeneration_ grows with each restart or controller change, so loops that
 * run other components' code can tell that their data is stale.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Messages.h"
#include "engine/core/GameObject.h"

namespace engine {

// text is a callable, so the message is built for the first warning and not on repeats. Kind 'p'
// with key "Run" is stored as "pRun"; an empty key makes the whole kind warn once, so a second bad
// layer number stays silent.
template <class Text>
void Animator::WarnOnce(char kind, std::string_view key, Text&& text) const {
    // Stored as the kind followed by the key, compared without building a string.
    auto same = [&](const std::string& s) {
        // The size test must come first: it guarantees at least one character, which s[0] and
        // substr(1) rely on.
        return s.size() == key.size() + 1 && s[0] == kind && std::string_view(s).substr(1) == key;
    };
    if (std::any_of(warned_.begin(), warned_.end(), same)) return;
    warned_.push_back(kind + std::string(key));
    Debug::LogWarning(text());
}

Animator::Animator(std::shared_ptr<const AnimatorControllerBase> controller)
    : controller_(std::move(controller)) {
    // A controller that is not finalized is kept for now with an empty playback_; Awake reports it
    // and drops it.
    if (controller_ && controller_->StateMachine().IsFinalized())
        playback_.Reset(controller_->StateMachine());
}

// Playback, parameter values, bindings and past warnings are not copied. bindingDirty_ keeps its
// initial true, so the copy binds to its own hierarchy on its first tick.
Animator::Animator(const Animator& other)
    : Behaviour(other), controller_(other.controller_), speed_(other.speed_), updateMode_(other.updateMode_) {
    if (controller_ && controller_->StateMachine().IsFinalized())
        playback_.Reset(controller_->StateMachine());
}

Animator::~Animator() = default;

void Animator::Awake() {
    AnimatorSystem::Get().Register(*this);
    if (controller_ && !controller_->StateMachine().IsFinalized()) {
        Debug::LogError(Who() + ": the controller '" + controller_->Name() +
                        "' was not finalized and is not used");
        controller_.reset();
        playback_.Clear();
    }
}

void Animator::OnDisable() {
    // Only the object going inactive restarts the animator (disabling the component just pauses it). The
    // restart happens now rather than on activation, so a state played while the object is hidden, or by
    // another component's OnEnable when it is shown again, is kept.
    if (!GetGameObject().ActiveInHierarchy()) Restart();
}

// The generation is raised so that a Tick or DispatchEvents loop further up the call stack, whose
// handler led here, stops instead of going on with the old run.
void Animator::Restart() {
    ++controllerGeneration_;
    if (controller_) playback_.Reset(controller_->StateMachine());
    bindingDirty_ = true;
}

void Animator::SetController(std::shared_ptr<const AnimatorControllerBase> controller) {
    if (controller && !controller->StateMachine().IsFinalized()) {
        Debug::LogError(Who() + ": the controller '" + controller->Name() +
                        "' was not finalized and is not used");
        return;
    }
    // Compared by address and before controller_ is replaced. An override of the current
    // controller shares its state machine and so keeps states and parameters; an empty playback_
    // has nothing to keep and is reset.
    const bool sameMachine = controller_ && controller && !playback_.Empty() &&
                             &controller_->StateMachine() == &controller->StateMachine();
    controller_ = std::move(controller);
    // Raised even when the machine stays the same, because the clips behind pending events and
    // bindings may differ.
    ++controllerGeneration_;
    if (!controller_) {
        playback_.Clear();
        // This also forgets the stored rest values, so a controller installed later takes the pose
        // found at that time as its rest pose.
        binding_.Clear();
        return;
    }
    if (!sameMachine) playback_.Reset(controller_->StateMachine());
    bindingDirty_ = true;
}

void Animator::SetSpeed(float speed) {
    // Finiteness is tested first because clamp would pass NaN through. Infinity therefore becomes
    // 0, not the maximum; negative speeds are allowed.
    speed_ = std::isfinite(speed) ? std::clamp(speed, -kMaxAnimatorSpeed, kMaxAnimatorSpeed) : 0.0f;
}

const AnimatorController* Animator::Machine() const {
    if (controller_ && !playback_.Empty()) return &controller_->StateMachine();
    WarnOnce('c', {}, [&] { return Who() + " has no controller"; });
    return nullptr;
}

std::string Animator::Who() const {
    return "Animator on '" + GetGameObject().Name() + "'";
}

// Returns the layer and fills stateIndex, or returns -1 after a warning. With layer -1 the search
// runs upwards, so a state present in layers 1 and 2 resolves to 1. Callers must test the returned
// layer before using stateIndex.
int Animator::ResolveLayer(std::string_view state, int layer, int& stateIndex) const {
    const AnimatorController* m = Machine();
    if (!m) return -1;
    const int layers = static_cast<int>(m->Layers().size());
    if (layer == -1) {
        for (int l = 0; l < layers; ++l)
            if ((stateIndex = m->StateIndex(l, state)) >= 0) return l;
        WarnOnce('s', state,
                 [&] { return Who() + ": state '" + std::string(state) + "' could not be found"; });
        return -1;
    }
    if (layer < 0 || layer >= layers) {
        WarnOnce('l', {}, [&] { return Who() + ": layer " + std::to_string(layer) + " does not exist"; });
        return -1;
    }
    stateIndex = m->StateIndex(layer, state);
    if (stateIndex < 0) {
        // Shares kind and key with the search over all layers, so a state name is reported once
        // per animator whichever layer was asked for.
        WarnOnce('s', state, [&] {
            return Who() + ": state '" + std::string(state) + "' could not be found in layer " +
                   std::to_string(layer);
        });
        return -1;
    }
    return layer;
}

void Animator::Play(std::string_view state, int layer, std::optional<float> normalizedTime) {
    // Rejected before the state is looked up, so a bad time leaves the layer as it was.
    if (normalizedTime && !std::isfinite(*normalizedTime)) {
        WarnOnce('t', {}, [&] { return Who() + ": a normalized time must be a finite number"; });
        return;
    }
    int stateIndex = -1;
    const int l = ResolveLayer(state, layer, stateIndex);
    if (l >= 0) playback_.Play(l, stateIndex, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float durationSeconds, int layer,
                         std::optional<float> normalizedTime) {
    if (!std::isfinite(durationSeconds)) {
        WarnOnce('d', {}, [&] { return Who() + ": a cross-fade duration must be a finite number"; });
        return;
    }
    if (normalizedTime && !std::isfinite(*normalizedTime)) {
        WarnOnce('t', {}, [&] { return Who() + ": a normalized time must be a finite number"; });
        return;
    }
    int stateIndex = -1;
    const int l = ResolveLayer(state, layer, stateIndex);
    if (l >= 0) playback_.CrossFade(l, stateIndex, durationSeconds, normalizedTime);
}

// triggerAsBool works in one direction: a Bool request accepts a Trigger. GetBool asks for this,
// SetBool does not, so SetBool on a trigger is refused. A missing name and a wrong type share one
// warning per name.
int Animator::Parameter(std::string_view name, AnimatorControllerParameterType type,
                        bool triggerAsBool) const {
    const AnimatorController* m = Machine();
    if (!m) return -1;
    const int index = m->ParameterIndex(name);
    if (index < 0) {
        WarnOnce('p', name, [&] { return Who() + ": parameter '" + std::string(name) + "' does not exist"; });
        return -1;
    }
    const AnimatorControllerParameterType actual = m->Parameters()[static_cast<size_t>(index)].type;
    const bool fits = actual == type || (triggerAsBool && type == AnimatorControllerParameterType::Bool &&
                                         actual == AnimatorControllerParameterType::Trigger);
    if (!fits) {
        WarnOnce('p', name, [&] {
            return Who() + ": parameter '" + std::string(name) + "' is of type " +
                   std::string(AnimatorParameterTypeName(actual)) + ", not " +
                   std::string(AnimatorParameterTypeName(type));
        });
        return -1;
    }
    return index;
}

// If a curve of any bound clip drives this parameter, WritePoses overwrites the value in the next
// Tick, with the parameter's default when no playing state animates it. Step runs earlier in that
// Tick and still sees the value set here.
void Animator::SetFloat(std::string_view name, float value) {
    if (const int i = Parameter(name, AnimatorControllerParameterType::Float); i >= 0)
        playback_.Values()[static_cast<size_t>(i)].f = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (const int i = Parameter(name, AnimatorControllerParameterType::Int); i >= 0)
        playback_.Values()[static_cast<size_t>(i)].i = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = Parameter(name, AnimatorControllerParameterType::Bool); i >= 0)
        playback_.Values()[static_cast<size_t>(i)].b = value;
}

// A trigger is kept in the same field b as a bool, which is why GetBool can read both.
void Animator::SetTrigger(std::string_view name) {
    if (const int i = Parameter(name, AnimatorControllerParameterType::Trigger); i >= 0)
        playback_.Values()[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int i = Parameter(name, AnimatorControllerParameterType::Trigger); i >= 0)
        playback_.Values()[static_cast<size_t>(i)].b = false;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, AnimatorControllerParameterType::Float);
    return i >= 0 ? playback_.Values()[static_cast<size_t>(i)].f : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(name, AnimatorControllerParameterType::Int);
    return i >= 0 ? playback_.Values()[static_cast<size_t>(i)].i : 0;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, AnimatorControllerParameterType::Bool, true);
    return i >= 0 && playback_.Values()[static_cast<size_t>(i)].b;
}

// Accepts a parameter of any type and gives no warning, so it suits a test before a call that
// would warn.
bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->StateMachine().ParameterIndex(name) >= 0;
}

// Counts the layers of playback_, not of the controller, so it is 0 without a usable controller.
// The range checks below rely on this to cover that case too.
int Animator::LayerCount() const {
    return static_cast<int>(playback_.Layers().size());
}

int Animator::GetLayerIndex(std::string_view name) const {
    return controller_ && !playback_.Empty() ? controller_->StateMachine().LayerIndex(name) : -1;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0.0f;
    return playback_.Layers()[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= LayerCount()) {
        WarnOnce('l', {}, [&] { return Who() + ": layer " + std::to_string(layer) + " does not exist"; });
        return;
    }
    playback_.SetLayerWeight(layer, weight);
}

bool Animator::HasState(int layer, std::string_view state) const {
    return controller_ && !playback_.Empty() && controller_->StateMachine().StateIndex(layer, state) >= 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    info.layer = layer;
    // Out of range, the default info with the requested layer number is returned. Past this check
    // controller_ is set, because it and playback_ are cleared together.
    if (layer < 0 || layer >= LayerCount()) return info;
    const AnimatorPlayback::LayerPlay& L = playback_.Layers()[static_cast<size_t>(layer)];
    const AnimatorState& state = controller_->StateMachine()
                                     .Layers()[static_cast<size_t>(layer)]
                                     .states[static_cast<size_t>(L.current.state)];
    // A state may have no clip; loop is then false.
    const AnimationClip* clip = controller_->ClipAt(state.clipSlot);
    info.name = state.name;
    info.stateIndex = L.current.state;
    info.normalizedTime = static_cast<float>(L.current.normalizedTime);
    info.length = AnimatorPlayback::TimingLength(*controller_, state);
    info.speed = playback_.StateSpeed(state);
    info.loop = clip && clip->Loop();
    return info;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && playback_.Layers()[static_cast<size_t>(layer)].Fading();
}

void Animator::Tick(float gameDeltaTime, float unscaledDeltaTime) {
    if (!controller_ || playback_.Empty()) return;
    if (bindingDirty_) {
        std::vector<std::string> problems;
        binding_.Bind(GetTransform(), *controller_, problems);
        bindingDirty_ = false;
        // The problem text is the key, so binding again does not repeat a problem already logged,
        // while a new one is still reported.
        for (const std::string& p : problems) WarnOnce('b', p, [&] { return Who() + ": " + p; });
    }
    // A frame of 0.02 s at speed -2 steps by -0.04 s. A product that is not finite counts as no
    // time passed, which keeps it out of the state times.
    float dt = (updateMode_ == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime : gameDeltaTime) * speed_;
    if (!std::isfinite(dt)) dt = 0.0f;
    events_.clear();
    // Events are collected here and sent after the poses are written, so handlers see this frame's
    // pose.
    playback_.Step(*controller_, dt, events_);
    binding_.Evaluate(*controller_, playback_);
    binding_.WritePoses(playback_);
    if (binding_.ActiveTargetCount() > 0) {
        // Switching an object on or off runs its components' calls, which may change or destroy this
        // animator.
        Ref<Animator> self(this);
        const uint32_t generation = controllerGeneration_;
        for (size_t i = 0; i < binding_.ActiveTargetCount(); ++i) {
            binding_.WriteActiveTarget(i);
            // self is tested first, since the other two tests read members. Leaving here also
            // drops this frame's events.
            if (!self || !IsActiveAndEnabled() || controllerGeneration_ != generation) return;
        }
    }
    if (!events_.empty()) DispatchEvents();
}

void Animator::DispatchEvents() {
    Ref<Animator> self(this);
    // The handlers may install another controller: the clips the events live in stay alive until the end.
    const std::shared_ptr<const AnimatorControllerBase> keep = controller_;
    const uint32_t generation = controllerGeneration_;
    for (size_t i = 0; i < events_.size(); ++i) {
        const AnimatorPlayback::PendingEvent e = events_[i];
        // A layer played from a handler drops the rest of what it had passed this frame.
        const auto& layers = playback_.Layers();
        // A mismatch skips this event alone; events of other layers are still sent.
        if (e.layer >= static_cast<int>(layers.size()) ||
            layers[static_cast<size_t>(e.layer)].generation != e.generation)
            continue;
        const bool heard = GetGameObject().SendMessage(e.event->functionName, e.event->argument);
        // Must come before unheard_ or any other member is touched, as the handler may have
        // destroyed this animator.
        if (!self) return;
        if (!heard && std::find(unheard_.begin(), unheard_.end(), e.event) == unheard_.end()) {
            unheard_.push_back(e.event);
            const std::string what =
                Who() + ": the event '" + e.event->functionName + "' of the clip '" + e.clip->Name() + "'";
            // A name registered somewhere but not answered on this object is a warning; a name
            // registered nowhere is an error.
            if (Messages::HasHandler(e.event->functionName))
                Debug::LogWarning(what + " reached no method");
            else
                Debug::LogError(what + " calls a method that was never registered (Messages::Register)");
        }
        // Tested after the report, so an unheard event is logged even if it is the last one
        // handled. A handler that disables the animator or changes its controller ends the
        // sending.
        if (!IsActiveAndEnabled() || controllerGeneration_ != generation) return;
    }
}

}  // namespace engine
