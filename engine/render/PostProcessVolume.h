#pragma once
// Applies a post-processing profile to the frame while it is active and enabled. Every volume is global
// (it covers the whole frame wherever the camera is). When several volumes carry the same kind of effect,
// the enabled one of the volume with the highest priority is used (the later-created wins a tie), blended
// from "no effect" by the volume's weight.

#include "engine/core/Behaviour.h"
#include "engine/render/PostProcessProfile.h"

namespace engine {

class PostProcessVolume final : public Behaviour {
public:
    PostProcessVolume() = default;
    PostProcessVolume(const PostProcessVolume& other) = default;

    bool isGlobal = true;  // kept for scene data; every volume acts as global
    float weight = 1.0f;   // 0..1
    float priority = 0.0f;

    void Awake() override;

    const PostProcessProfilePtr& Profile() const { return profile_; }
    void SetProfile(PostProcessProfilePtr profile) { profile_ = std::move(profile); }

private:
    PostProcessProfilePtr profile_;
};

}  // namespace engine
