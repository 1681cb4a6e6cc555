/*
 * Connects the curves of a controller's clips to the transforms, component properties and
 * parameters they drive, and blends them into one pose per frame. Bind makes one target for each
 * animated thing and groups the curves into tracks, with slots_ holding the range of tracks for
 * each clip slot. Evaluate starts from the rest values and applies the layers in order, gathering
 * states in Contribute and merging them in Finish. WritePoses then stores the result, while the
 * caller switches objects on or off one at a time through WriteActiveTarget. Tracks point into the
 * clips, so Bind must run again when the controller changes and before the next Evaluate.
 */
#include "engine/animation/AnimatorBinding.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/IAnimatable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Seconds into the clip for a normalized time: the fraction of the loop, or held at the ends.
float ClipTime(const AnimationClip& clip, double normalizedTime) {
    // For a 2 s clip, 2.25 gives 0.5 s when looping and 2 s when not. The floor also handles
    // backward play: -0.25 becomes 0.75, or 1.5 s. At exactly 1 a looping clip is back at 0.
    const double n =
        clip.Loop() ? normalizedTime - std::floor(normalizedTime) : std::clamp(normalizedTime, 0.0, 1.0);
    return static_cast<float>(n * clip.Length());
}

Vector3 ToVector(const float* v) {
    return {v[0], v[1], v[2]};
}
Quaternion ToQuaternion(const float* v) {
    return {v[0], v[1], v[2], v[3]};
}
void Store(float* out, const Vector3& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
void Store(float* out, const Quaternion& q) {
    out[0] = q.x;
    out[1] = q.y;
    out[2] = q.z;
    out[3] = q.w;
}
float Dot4(const float* a, const float* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

// Unit length in place; a quaternion too short to have a direction becomes the identity (as
// Quaternion::Normalized does). Kept here, inline, because it runs several times per bone and frame.
inline void Normalize4(float* q) {
    const float lengthSquared = Dot4(q, q);
    // Written as a negated comparison so that a NaN length also ends in the identity.
    if (!(lengthSquared > 1e-10f)) {
        q[0] = q[1] = q[2] = 0.0f;
        q[3] = 1.0f;
        return;
    }
    const float inverse = 1.0f / std::sqrt(lengthSquared);
    q[0] *= inverse;
    q[1] *= inverse;
    q[2] *= inverse;
    q[3] *= inverse;
}

inline void Copy4(const float* from, float* to) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
    to[3] = from[3];
}

}  // namespace

// The number of floats in use in a target's rest and pose arrays; object switches, parameters and
// component properties use one.
int AnimatorBinding::Width(Kind kind) {
    switch (kind) {
        case Kind::Position:
        case Kind::Scale:
            return 3;
        case Kind::Rotation:
            return 4;
        default:
            return 1;
    }
}

// Rest values go as well, so the next Bind reads them afresh from the scene.
void AnimatorBinding::Clear() {
    targets_.clear();
    previous_.clear();
    tracks_.clear();
    slots_.clear();
    touched_.clear();
    activeTargets_.clear();
    bound_ = false;
}

void AnimatorBinding::Bind(Transform& root, const AnimatorControllerBase& controller,
                           std::vector<std::string>& problems) {
    // The old targets stay reachable during the rebuild so FindOrAddTarget can take over their
    // rest values. Without this, the animated pose now on the transforms would become the rest
    // pose.
    std::swap(previous_, targets_);
    targets_.clear();
    tracks_.clear();
    activeTargets_.clear();
    const AnimatorController& machine = controller.StateMachine();
    // Slots are counted by the state machine but clips are fetched from the controller, so an
    // override can supply other clips for the same slots.
    slots_.assign(machine.Clips().size(), Range{});
    for (size_t slot = 0; slot < slots_.size(); ++slot) {
        const AnimationClip* clip = controller.ClipAt(static_cast<int>(slot));
        const auto begin = static_cast<uint32_t>(tracks_.size());
        if (clip) {
            for (const AnimationCurveBinding& curve : clip->Curves()) {
                // Sample evaluates each curve it finds, so an empty one gets neither a track nor a
                // target.
                if (curve.curve.Keys().empty()) continue;  // drives nothing
                Transform* transform = curve.path.empty() ? &root : root.Find(curve.path);
                if (!transform) {
                    problems.push_back("the clip '" + clip->Name() + "' animates '" + curve.path +
                                       "', which is not under the animator");
                    // Only this curve is left out; the clip's other curves are still bound.
                    continue;
                }
                Kind kind = Kind::Position;
                Component* component = nullptr;
                int index = -1;
                switch (curve.property) {
                    case AnimatedProperty::LocalPositionX:
                    case AnimatedProperty::LocalPositionY:
                    case AnimatedProperty::LocalPositionZ:
                        kind = Kind::Position;
                        break;
                    case AnimatedProperty::LocalEulerAnglesX:
                    case AnimatedProperty::LocalEulerAnglesY:
                    case AnimatedProperty::LocalEulerAnglesZ:
                        kind = Kind::Rotation;
                        break;
                    case AnimatedProperty::LocalScaleX:
                    case AnimatedProperty::LocalScaleY:
                    case AnimatedProperty::LocalScaleZ:
                        kind = Kind::Scale;
                        break;
                    case AnimatedProperty::Active:
                        kind = Kind::Active;
                        break;
                    case AnimatedProperty::Float: {
                        // On the animator's own object a float parameter of that name takes the curve first.
                        const int p = curve.path.empty() ? machine.ParameterIndex(curve.propertyName) : -1;
                        // A parameter of the same name but another type does not match, and the
                        // search goes on to the components.
                        if (p >= 0 && machine.Parameters()[static_cast<size_t>(p)].type ==
                                          AnimatorControllerParameterType::Float) {
                            kind = Kind::Parameter;
                            index = p;
                            break;
                        }
                        kind = Kind::Property;
                        // The first component in order that knows the property takes the curve;
                        // later ones with the same property are not driven.
                        for (const auto& c : transform->GetGameObject().Components()) {
                            auto* animatable = dynamic_cast<IAnimatable*>(c.get());
                            if (!animatable) continue;
                            index = animatable->AnimatedPropertyIndex(curve.propertyName);
                            if (index >= 0) {
                                component = c.get();
                                break;
                            }
                        }
                        break;
                    }
                }
                if (kind == Kind::Property && !component) {
                    problems.push_back("the clip '" + clip->Name() + "' animates the float '" +
                                       curve.propertyName + "' of '" + curve.path +
                                       "', which nothing there offers");
                    continue;
                }
                // The x, y and z curves of one position arrive here separately and get the same
                // target.
                const int target = FindOrAddTarget(kind, *transform, component, index, machine);
                // The search starts at this slot's first track, so curves join within a clip while
                // another clip animating the same target gets its own track.
                auto track = std::find_if(tracks_.begin() + begin, tracks_.end(),
                                          [target](const Track& t) { return t.target == target; });
                if (track == tracks_.end()) {
                    tracks_.push_back(Track{target, {nullptr, nullptr, nullptr}});
                    track = tracks_.end() - 1;
                }
                // Sample reads entries 0, 1 and 2 as x, y and z, and single values from entry 0. A
                // second curve for the same property replaces the first.
                track->curves[AnimatedPropertyComponent(curve.property)] = &curve.curve;
            }
        }
        // A slot without a clip gets an empty range, which Contribute walks through without
        // effect.
        slots_[slot] = Range{begin, static_cast<uint32_t>(tracks_.size())};
    }
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].kind == Kind::Active) activeTargets_.push_back(i);
    // Rest values that no new target took over are dropped here.
    previous_.clear();
    touched_.clear();
    // Each target enters touched_ at most once per layer, so this capacity is enough and Evaluate
    // does not allocate for it.
    touched_.reserve(targets_.size());
    bound_ = true;
}

// Two targets are the same when kind, transform, component and index all match, so several clips
// moving one bone share a target. Returns an index rather than a pointer, because targets_ can
// still grow.
int AnimatorBinding::FindOrAddTarget(Kind kind, Transform& transform, Component* component, int index,
                                     const AnimatorController& machine) {
    auto same = [&](const Target& t) {
        return t.kind == kind && t.transform.Get() == &transform && t.component.Get() == component &&
               t.index == index;
    };
    for (size_t i = 0; i < targets_.size(); ++i)
        if (same(targets_[i])) return static_cast<int>(i);

    Target t;
    t.kind = kind;
    t.transform = &transform;
    t.component = component;
    t.index = index;
    auto kept = std::find_if(previous_.begin(), previous_.end(), same);
    if (kept != previous_.end()) {
        // Rest values alone are carried over; the record of what was last written is not, so
        // WritePoses does not rely on it after a rebind.
        std::copy(std::begin(kept->rest), std::end(kept->rest), t.rest);
        t.restEuler = kept->restEuler;
    } else {
        switch (kind) {
            case Kind::Position:
                Store(t.rest, transform.LocalPosition());
                break;
            case Kind::Rotation:
                Store(t.rest, transform.LocalRotation());
                // The angles are kept beside the quaternion because a clip may animate one axis,
                // and Sample fills the others from here.
                t.restEuler = transform.LocalEulerAngles();
                break;
            case Kind::Scale:
                Store(t.rest, transform.LocalScale());
                break;
            case Kind::Active:
                t.rest[0] = transform.GetGameObject().ActiveSelf() ? 1.0f : 0.0f;
                break;
            case Kind::Parameter:
                // The declared default, not the current value, so a value set earlier by a script
                // does not become the rest value.
                t.rest[0] = machine.Parameters()[static_cast<size_t>(index)].defaultFloat;
                break;
            case Kind::Property:
                // Bind passes a component for this kind only after the same cast succeeded, so the
                // result is not null.
                t.rest[0] = dynamic_cast<IAnimatable*>(component)->GetAnimatedProperty(index);
                break;
        }
    }
    targets_.push_back(t);
    return static_cast<int>(targets_.size() - 1);
}

void AnimatorBinding::Evaluate(const AnimatorControllerBase& controller, const AnimatorPlayback& playback) {
    // Each frame starts from rest, so whatever no playing state animates returns to its rest value
    // instead of keeping the last animated one.
    for (Target& t : targets_) Copy4(t.rest, t.pose);
    const AnimatorController& machine = controller.StateMachine();
    const auto& layers = playback.Layers();
    for (size_t l = 0; l < layers.size() && l < machine.Layers().size(); ++l) {
        const AnimatorPlayback::LayerPlay& L = layers[l];
        // The stored weight of the first layer is ignored: it lies over the rest pose at full
        // strength.
        const float weight = l == 0 ? 1.0f : L.weight;
        if (!(weight > 0.0f)) continue;
        if (l == 0 && !L.Fading()) {
            // One state at full weight over the rest pose: its values are the pose.
            Contribute(controller, machine.Layers()[l], L.current, 1.0f, true);
            continue;
        }
        // A new stamp makes all accumulators stale at once; Contribute clears each one when it is
        // first touched in this layer.
        ++stamp_;
        touched_.clear();
        const float share = L.CurrentWeight();
        // With a current share of 0.25 the previous state adds 0.75 and the current one 0.25.
        // Where only one of them animates a target, Finish fills the rest from the pose below.
        if (L.Fading()) Contribute(controller, machine.Layers()[l], L.previous, 1.0f - share, false);
        Contribute(controller, machine.Layers()[l], L.current, share, false);
        for (int index : touched_) Finish(targets_[static_cast<size_t>(index)], weight);
    }
}

// Returns a bit mask of the channels written to v. Curves for x and z give 1 + 4 = 5, and v[1]
// stays uninitialised, so callers must check the mask before reading a channel.
inline int AnimatorBinding::Sample(const Track& track, const Target& t, float time, float* v) {
    switch (t.kind) {
        case Kind::Position:
        case Kind::Scale: {
            int channels = 0;
            for (int c = 0; c < 3; ++c) {
                if (!track.curves[c]) continue;
                v[c] = track.curves[c]->Evaluate(time);
                channels |= 1 << c;
            }
            return channels;
        }
        case Kind::Rotation: {
            // Axes without a curve take the rest angle, so the result is a whole quaternion and
            // all four bits are set.
            Vector3 e = t.restEuler;
            if (track.curves[0]) e.x = track.curves[0]->Evaluate(time);
            if (track.curves[1]) e.y = track.curves[1]->Evaluate(time);
            if (track.curves[2]) e.z = track.curves[2]->Evaluate(time);
            Store(v, Quaternion::Euler(e));
            return 0xF;
        }
        default:
            v[0] = track.curves[0]->Evaluate(time);
            return 1;
    }
}

void AnimatorBinding::Contribute(const AnimatorControllerBase& controller,
                                 const AnimatorControllerLayer& layer,
                                 const AnimatorPlayback::StatePlay& play, float share, bool direct) {
    // A share of 0, as at the very start or end of a fade, adds nothing and costs no sampling.
    if (!(share > 0.0f) || play.state < 0 || play.state >= static_cast<int>(layer.states.size())) return;
    const int slot = layer.states[static_cast<size_t>(play.state)].clipSlot;
    // A state without a clip contributes nothing, so its share falls to the pose from below.
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) return;
    const AnimationClip* clip = controller.ClipAt(slot);
    if (!clip) return;
    const float time = ClipTime(*clip, play.normalizedTime);
    const Range range = slots_[static_cast<size_t>(slot)];
    for (uint32_t i = range.begin; i < range.end; ++i) {
        const Track& track = tracks_[i];
        Target& t = targets_[static_cast<size_t>(track.target)];
        float v[4];
        const int channels = Sample(track, t, time, v);
        // The shortcut for a single base state skips stamps and touched_, so Finish does not run
        // for it.
        if (direct) {
            for (int c = 0; c < 4; ++c)
                if (channels & (1 << c)) t.pose[c] = v[c];
            continue;
        }
        if (t.stamp != stamp_) {
            t.stamp = stamp_;
            t.contributions = 0;
            for (int c = 0; c < 4; ++c) t.weight[c] = t.acc[c] = 0.0f;
            touched_.push_back(track.target);
        }
        ++t.contributions;
        if (t.kind == Kind::Rotation) {
            // q and -q are the same rotation, but adding them with equal shares gives zero. A
            // sample pointing away from the sum so far is therefore added negated; the first one
            // has nothing to compare with and keeps its sign.
            const float sign = t.weight[0] > 0.0f && Dot4(t.acc, v) < 0.0f ? -share : share;
            for (int c = 0; c < 4; ++c) t.acc[c] += sign * v[c];
            // A rotation is mixed as a whole, so weight[0] stands for all four components.
            t.weight[0] += share;
            continue;
        }
        // Channel by channel: a channel this clip leaves out is not part of its pose.
        for (int c = 0; c < 3; ++c) {
            if (!(channels & (1 << c))) continue;
            t.acc[c] += share * v[c];
            t.weight[c] += share;
        }
    }
}

// Merges what the layer's states gathered into the pose left by the layers below, then fades the
// result in by the layer's weight.
inline void AnimatorBinding::Finish(Target& t, float layerWeight) {
    const float w = std::min(layerWeight, 1.0f);
    if (t.kind == Kind::Rotation) {
        // The share no state of this layer animates keeps the pose from below.
        const bool mixed = t.contributions > 1 || t.weight[0] < 1.0f;
        if (t.weight[0] < 1.0f) {
            // With a gathered weight of 0.75, a quarter of the pose below is added, negated if it
            // points away from the sum so that the two do not cancel.
            const float fill = (1.0f - t.weight[0]) * (Dot4(t.acc, t.pose) < 0.0f ? -1.0f : 1.0f);
            for (int c = 0; c < 4; ++c) t.acc[c] += fill * t.pose[c];
        }
        if (mixed) Normalize4(t.acc);  // one full contribution is a unit quaternion already
        if (w >= 1.0f) {
            Copy4(t.acc, t.pose);
            return;
        }
        // Normalised linear interpolation along the shorter arc.
        const float toward = Dot4(t.pose, t.acc) < 0.0f ? -w : w;
        for (int c = 0; c < 4; ++c) t.pose[c] = (1.0f - w) * t.pose[c] + toward * t.acc[c];
        // A weighted sum of two unit quaternions is generally shorter than 1, so it is brought
        // back to unit length before the next layer or the transform uses it.
        Normalize4(t.pose);
        return;
    }
    const int width = Width(t.kind);
    for (int c = 0; c < width; ++c) {
        // A channel that no state of this layer animates keeps the value from below.
        if (!(t.weight[c] > 0.0f)) continue;
        // With a pose of 2 from below, a gathered sum of 3 and weight 0.75, the layer's value is 3
        // + 0.25 * 2 = 3.5. At layer weight 0.5 the pose becomes 2 + 1.5 * 0.5 = 2.75.
        const float layerValue = t.acc[c] + (t.weight[c] < 1.0f ? (1.0f - t.weight[c]) * t.pose[c] : 0.0f);
        t.pose[c] += (layerValue - t.pose[c]) * w;
    }
}

// Transforms are written when something changed, parameters and properties on every call. Object
// switches are left out because they run other components' code, which could change targets_
// during this loop.
void AnimatorBinding::WritePoses(AnimatorPlayback& playback) {
    for (Target& t : targets_) {
        switch (t.kind) {
            case Kind::Position:
            case Kind::Rotation:
            case Kind::Scale: {
                Transform* transform = t.transform.Get();
                if (!transform) break;
                const int width = Width(t.kind);
                float current[4] = {0, 0, 0, 0};
                if (t.kind == Kind::Position)
                    Store(current, transform->LocalPosition());
                else if (t.kind == Kind::Rotation)
                    Store(current, transform->LocalRotation());
                else
                    Store(current, transform->LocalScale());
                // Skipped only when nothing changed on either side, so the transform's version stays put.
                if (t.everWritten && std::equal(t.pose, t.pose + width, t.lastPose) &&
                    std::equal(current, current + width, t.written))
                    break;
                if (t.kind == Kind::Position) {
                    transform->SetLocalPosition(ToVector(t.pose));
                    // Read back after the set, since the transform may not return exactly what was
                    // given. Comparing with this value later reveals a change made from outside,
                    // which is then overwritten.
                    Store(t.written, transform->LocalPosition());
                } else if (t.kind == Kind::Rotation) {
                    transform->SetLocalRotation(ToQuaternion(t.pose));
                    Store(t.written, transform->LocalRotation());
                } else {
                    transform->SetLocalScale(ToVector(t.pose));
                    Store(t.written, transform->LocalScale());
                }
                std::copy(t.pose, t.pose + width, t.lastPose);
                t.everWritten = true;
                break;
            }
            case Kind::Parameter:
                if (t.index < static_cast<int>(playback.Values().size()))
                    playback.Values()[static_cast<size_t>(t.index)].f = t.pose[0];
                break;
            case Kind::Property:
                // The cast of a null pointer is null, so a component that no longer exists is
                // skipped.
                if (auto* animatable = dynamic_cast<IAnimatable*>(t.component.Get()))
                    animatable->SetAnimatedProperty(t.index, t.pose[0]);
                break;
            case Kind::Active:
                break;
        }
    }
}

void AnimatorBinding::WriteActiveTarget(size_t which) {
    // The calls run by an earlier switch may have cleared or rebuilt the list, so the index is
    // checked again.
    if (which >= activeTargets_.size()) return;
    const Target& t = targets_[activeTargets_[which]];
    Transform* transform = t.transform.Get();
    if (!transform) return;
    // Blended values between 0 and 1 are cut at one half: 0.5 switches the object on, 0.49 off.
    const bool on = t.pose[0] >= 0.5f;
    GameObject& object = transform->GetGameObject();
    // Called only on a real change, and as the last step: the calls it triggers may rebuild or
    // destroy this binding, so t must not be used afterwards.
    if (object.ActiveSelf() != on) object.SetActive(on);
}

}  // namespace engine
