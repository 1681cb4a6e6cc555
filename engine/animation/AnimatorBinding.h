#pragma once
// The link between an animator's clips and the objects they drive. Bind resolves, once, every curve of
// every clip the controller plays to a target (a transform's local position, rotation or scale, an active
// flag, a float parameter, a property of an IAnimatable component) and remembers each target's rest pose.
// Each frame Evaluate blends the playing states into one pose per target (layer by layer, each over the
// layers below by its weight; within a layer, a cross-fade mixes the two states, and a target one state
// leaves alone keeps the pose from below), and Write puts it in place. Every bound target is rewritten in
// every frame, so a target that no playing state animates returns to its rest pose, and offsets that late
// calls add to an animated pose never pile up. Nothing here allocates after Bind.
//
// Positions and scales blend channel by channel, so a layer that animates only x leaves y and z to the
// layers below. Rotations are authored as local Euler angles and blend as quaternions along the shorter
// arc; an Euler channel a clip leaves out is taken from the rest pose. An active flag is on while its
// blended value is 0.5 or more.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/AnimatorPlayback.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class AnimationCurve;
class Component;
class Transform;

class AnimatorBinding {
public:
    // Resolves the clips of `controller` under `root`. Targets bound before keep the rest pose they had.
    // Curves whose path or property cannot be found are left out, each with a line in `problems`.
    void Bind(Transform& root, const AnimatorControllerBase& controller, std::vector<std::string>& problems);
    void Clear();
    bool Bound() const { return bound_; }

    void Evaluate(const AnimatorControllerBase& controller, const AnimatorPlayback& playback);
    // Poses and float values; active flags are separate because switching one runs other components' calls.
    void WritePoses(AnimatorPlayback& playback);
    size_t ActiveTargetCount() const { return activeTargets_.size(); }
    void WriteActiveTarget(size_t which);

    size_t TargetCount() const { return targets_.size(); }

private:
    enum class Kind : uint8_t { Position, Rotation, Scale, Active, Parameter, Property };
    struct Target {
        Kind kind = Kind::Position;
        Ref<Transform> transform;
        Ref<Component> component;  // Property
        int index = -1;            // parameter or property index
        float rest[4] = {0, 0, 0, 1};
        Vector3 restEuler;  // Rotation: the channels a clip leaves out
        float pose[4] = {0, 0, 0, 1};
        float lastPose[4] = {0, 0, 0, 0};
        float written[4] = {0, 0, 0, 0};  // what the transform held right after the last write
        bool everWritten = false;
        // Layer accumulation.
        float acc[4] = {0, 0, 0, 0};
        float weight[4] = {0, 0, 0, 0};  // per channel for positions and scales
        uint32_t stamp = 0;
        uint32_t contributions = 0;
    };
    struct Track {
        int target = -1;
        const AnimationCurve* curves[3] = {nullptr, nullptr, nullptr};
    };
    struct Range {
        uint32_t begin = 0;
        uint32_t end = 0;
    };

    int FindOrAddTarget(Kind kind, Transform& transform, Component* component, int index,
                        const AnimatorController& machine);
    // Adds a state's values at `share` to the layer's accumulation, or, `direct`, makes them the pose.
    void Contribute(const AnimatorControllerBase& controller, const AnimatorControllerLayer& layer,
                    const AnimatorPlayback::StatePlay& play, float share, bool direct);
    // The track's values at `time` in v; returns the channels set (bit per channel).
    static int Sample(const Track& track, const Target& t, float time, float* v);
    void Finish(Target& t, float layerWeight);
    static int Width(Kind kind);

    std::vector<Target> targets_;
    std::vector<Target> previous_;  // the targets of the last bind, for their rest poses
    std::vector<Track> tracks_;
    std::vector<Range> slots_;  // per clip slot: its tracks
    std::vector<int> touched_;  // targets the current layer animates
    std::vector<size_t> activeTargets_;
    uint32_t stamp_ = 0;
    bool bound_ = false;
};

}  // namespace engine
