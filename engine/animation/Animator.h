#pragma once
// The component that plays an animator controller on its object: guns play "Idle", "Fire" and "Reload",
// zombies their walk and attack states, panels and bars their show and hit animations.
//
// - Play(state) switches a layer to a state by name; playing the state the layer is already in (or
//   fading to) continues it, and only a normalized time restarts it. CrossFade blends over seconds.
// - Parameters (float, int, bool, trigger) drive the controller's transitions. A name the controller does
//   not have, or a parameter of another type, changes nothing and is reported with one warning per
//   animator and name (so a per-frame call does not flood the console).
// - Animators advance in frame phase 7 (after Update and routines, before LateUpdate) by the frame's game
//   time, or by real time with AnimatorUpdateMode::UnscaledTime (panels shown while the game is paused),
//   times Speed(). Each frame they move their states, take transitions, rewrite every animated local pose,
//   then send the clip events passed, through SendMessage on their own object, in the order passed.
// - A disabled animator neither advances, nor writes poses, nor sends events, and keeps its place; an
//   object that is deactivated and activated again restarts at the entry state with default parameters
//   (reset as it goes inactive, so a state played while hidden or on activation is kept).
// - SetController installs a controller or an override controller at run time. One with the same state
//   machine as before (an override of the current controller, say) keeps the states, times and
//   parameters; another starts afresh. Poses are bound lazily, on the first frame after a change.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorBinding.h"
#include "engine/animation/AnimatorControllerBase.h"
#include "engine/animation/AnimatorPlayback.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/core/Behaviour.h"

namespace engine {

enum class AnimatorUpdateMode : uint8_t { Normal, UnscaledTime };

class Animator final : public Behaviour {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorControllerBase> controller);
    // The copy has the same controller and settings and starts afresh.
    Animator(const Animator& other);
    ~Animator() override;

    void Awake() override;
    void OnDisable() override;

    const std::shared_ptr<const AnimatorControllerBase>& Controller() const { return controller_; }
    // Null removes the controller (poses stay where they are). A controller that was not finalized is
    // refused with an error.
    void SetController(std::shared_ptr<const AnimatorControllerBase> controller);

    float Speed() const { return speed_; }
    // Clamped to +-kMaxAnimatorSpeed; a non-finite speed is 0.
    void SetSpeed(float speed);
    AnimatorUpdateMode UpdateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

    // layer -1: the first layer that has the state.
    void Play(std::string_view state, int layer = -1, std::optional<float> normalizedTime = std::nullopt);
    void CrossFade(std::string_view state, float durationSeconds, int layer = -1,
                   std::optional<float> normalizedTime = std::nullopt);

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    // Bools, and triggers that are set and not yet consumed.
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    int LayerCount() const;
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    // Clamped to [0, 1]; the first layer always weighs 1.
    void SetLayerWeight(int layer, float weight);
    bool HasState(int layer, std::string_view state) const;
    // The state the layer is in, or the one it is fading to.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // Resolves the clips' paths again on the next frame (after the hierarchy under the animator changed).
    void Rebind() { bindingDirty_ = true; }

private:
    friend class AnimatorSystem;
    // The frame's work: move, blend, write, send events.
    void Tick(float gameDeltaTime, float unscaledDeltaTime);

    const AnimatorController* Machine() const;
    // The parameter's index when it exists with that type, else -1 after one warning.
    int Parameter(std::string_view name, AnimatorControllerParameterType type,
                  bool triggerAsBool = false) const;
    int ResolveLayer(std::string_view state, int layer, int& stateIndex) const;
    void Restart();
    // Logs text() unless this animator logged a warning of that kind and key before.
    template <class Text>
    void WarnOnce(char kind, std::string_view key, Text&& text) const;
    std::string Who() const;
    void DispatchEvents();

    std::shared_ptr<const AnimatorControllerBase> controller_;
    float speed_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;

    AnimatorPlayback playback_;
    AnimatorBinding binding_;
    std::vector<AnimatorPlayback::PendingEvent> events_;
    mutable std::vector<std::string> warned_;
    std::vector<const AnimationEvent*> unheard_;  // events that reached no method, reported once
    uint32_t controllerGeneration_ = 0;
    bool bindingDirty_ = true;
};

}  // namespace engine
