#pragma once
// The kinds of surface effect: footsteps, landings, bullet hits, slashes and stabs. Hit has no effect of its
// own (nothing is spawned for it).

#include <string_view>

namespace Vardex {

enum class SurfaceEffects {
    SoftFootstep = 0,
    HardFootstep = 1,
    FallImpact = 2,
    BulletHit = 3,
    Slash = 4,
    Stab = 5,
    Hit = 6
};

// The kinds that have effects, SoftFootstep to Stab.
inline constexpr int kSurfaceEffectKinds = 6;

// "SoftFootstep" ... "Hit"; "" for a value outside the enumeration.
constexpr std::string_view SurfaceEffectName(SurfaceEffects kind) {
    switch (kind) {
        case SurfaceEffects::SoftFootstep:
            return "SoftFootstep";
        case SurfaceEffects::HardFootstep:
            return "HardFootstep";
        case SurfaceEffects::FallImpact:
            return "FallImpact";
        case SurfaceEffects::BulletHit:
            return "BulletHit";
        case SurfaceEffects::Slash:
            return "Slash";
        case SurfaceEffects::Stab:
            return "Stab";
        case SurfaceEffects::Hit:
            return "Hit";
    }
    return "";
}

}  // namespace Vardex
